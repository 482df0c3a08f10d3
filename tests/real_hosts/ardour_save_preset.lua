-- Saves a VST3 preset of Tonnerell3 the way an Ardour user does: a track
-- with the plug-in, its parameters set through Ardour, then the insert's
-- save_preset, which writes NAME.vstpreset into the user's VST3 preset
-- folder (~/.vst3/presets/mossglider/Tonnerell3/).
--
--   ardour8-lua (or ardour7-lua) ardour_save_preset.lua DIR NAME INPUT TREBLE BASS
--
-- Ardour hands parameter changes to the processor with the next processing
-- cycles, and the preset holds the component state: the preset is saved
-- again until the state in it has the values (at most 20 s). Prints the path
-- of the file; exits non-zero, with a message, on any failure.

local dir, name = arg[1], arg[2]
local wanted = { tonumber(arg[3]), tonumber(arg[4]), tonumber(arg[5]) }

local function fail(message)
	error("ardour_save_preset.lua: " .. message, 0)
end

local function readFile(path)
	local f = io.open(path, "rb")
	if not f then return "" end
	local data = f:read("a")
	f:close()
	return data
end

if not create_session(dir, name, 48000) then fail("cannot create the session") end
local track = Session:new_audio_track(2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order,
	ARDOUR.TrackMode.Normal, true):front()
local proc = ARDOUR.LuaAPI.new_plugin(Session, "Tonnerell3", ARDOUR.PluginType.VST3, "")
if proc:isnil() then fail("Ardour does not know the VST3 plug-in Tonnerell3") end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then fail("cannot add the plug-in to the track") end
for i = 1, 3 do
	if not ARDOUR.LuaAPI.set_processor_param(proc, i - 1, wanted[i]) then fail("cannot set parameter " .. (i - 1)) end
end

local plugin = proc:to_insert():plugin(0)
local file = ARDOUR.LuaAPI.build_filename(os.getenv("HOME"), ".vst3", "presets", "mossglider", "Tonnerell3",
	name .. ".vstpreset")
-- The component state: the three values as little-endian floats.
local state = string.pack("<fff", wanted[1], wanted[2], wanted[3])
local saved = false
for _ = 1, 200 do
	ARDOUR.LuaAPI.usleep(100000)
	local preset = plugin:save_preset(name)
	if not preset.valid then fail("save_preset(" .. name .. ") failed") end
	if readFile(file):find(state, 1, true) then
		saved = true
		break
	end
end
if not saved then fail(file .. " never held the state set") end
print(file)
close_session()
