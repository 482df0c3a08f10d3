-- Prints the folders a headless Ardour searches for VST 2.4 plug-ins when
-- nothing is configured.
print(ARDOUR.config():get_plugin_path_lxvst())
