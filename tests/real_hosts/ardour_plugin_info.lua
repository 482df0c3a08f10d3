-- Prints what Ardour's plug-in list says of one plug-in, found by its unique
-- id (an LV2 plug-in's URI), as one line: name, creator, category, audio
-- inputs and outputs, separated by tabs. Exits non-zero if Ardour lists no
-- such plug-in.
--
--   ardour8-lua (or ardour7-lua) ardour_plugin_info.lua SCRATCH_DIR ID
--
-- Ardour lists plug-ins only with a session open; SCRATCH_DIR holds one.

local dir, id = arg[1], arg[2]
if not create_session(dir, "plugin-info", 48000) then
	error("ardour_plugin_info.lua: cannot create a session", 0)
end
local found = false
for info in ARDOUR.LuaAPI.list_plugins():iter() do
	if info.unique_id == id then
		print(table.concat({ info.name, info.creator, info.category, info.n_inputs:n_audio(),
			info.n_outputs:n_audio() }, "\t"))
		found = true
	end
end
close_session()
if not found then
	error("ardour_plugin_info.lua: Ardour lists no plug-in " .. id, 0)
end
