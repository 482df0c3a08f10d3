-- Lists every plug-in named Tonnerell3 that Ardour found, one a line: its
-- format (VST2, VST3, LV2), creator and path.
--
--   ardour8-lua (or ardour7-lua) ardour_list_plugins.lua SESSION_DIR
if not create_session(arg[1], "plugins", 48000) then
	error("ardour_list_plugins.lua: cannot create a session", 0)
end
local kinds = { [ARDOUR.PluginType.LXVST] = "VST2", [ARDOUR.PluginType.VST3] = "VST3", [ARDOUR.PluginType.LV2] = "LV2" }
for p in ARDOUR.LuaAPI.list_plugins():iter() do
	if p.name == "Tonnerell3" then print((kinds[p.type] or "other") .. " " .. p.creator .. " " .. p.path) end
end
io.stdout:flush()
