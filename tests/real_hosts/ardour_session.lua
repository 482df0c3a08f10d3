-- Builds an Ardour session that plays a stereo signal through Tonnerell3 at
-- the given settings, saves it, and reloads it to check what Ardour restores.
--
--   ardour8-lua (or ardour7-lua) ardour_session.lua DIR NAME RATE LEFT.wav RIGHT.wav FRAMES INPUT TREBLE BASS [TYPE ID]
--
-- TYPE is Ardour's plug-in type (LXVST, the default, LV2 or VST3) and ID the name
-- or URI the plug-in is found by (default Tonnerell3).
--
-- Ardour's Lua cannot import audio without its editor, so the two mono files
-- are copied into the session and the nodes an import would create (sources,
-- regions, the session range) are written into the saved session file.
-- Exits non-zero, with a message, when anything is not as set.

local dir, name, rate = arg[1], arg[2], tonumber(arg[3])
local leftFile, rightFile, frames = arg[4], arg[5], tonumber(arg[6])
local wanted = { tonumber(arg[7]), tonumber(arg[8]), tonumber(arg[9]) }
local paramNames = { "Input", "Treble", "Bass" }
local pluginType, pluginId = arg[10] or "LXVST", arg[11] or "Tonnerell3"

local function fail(message)
	error("ardour_session.lua: " .. message, 0)
end

-- The value the plug-in holds: parameters are 32-bit floats.
local function asFloat(x) return string.unpack("<f", string.pack("<f", x)) end

local function readFile(path)
	local f = assert(io.open(path, "rb"))
	local data = f:read("a")
	f:close()
	return data
end

local function writeFile(path, data)
	local f = assert(io.open(path, "wb"))
	f:write(data)
	f:close()
end

-- Replaces exactly one occurrence of a plain-text pattern.
local function replaceOnce(text, old, new)
	local first, last = text:find(old, 1, true)
	if not first then fail("session file lacks " .. old) end
	if text:find(old, last + 1, true) then fail("session file has " .. old .. " twice") end
	return text:sub(1, first - 1) .. new .. text:sub(last + 1)
end

-- 1. A session with one stereo track carrying the effect, set through Ardour.
if not create_session(dir, name, rate) then fail("cannot create the session") end
local track = Session:new_audio_track(2, 2, nil, 1, "fx", ARDOUR.PresentationInfo.max_order,
	ARDOUR.TrackMode.Normal, true):front()
local plugin = ARDOUR.LuaAPI.new_plugin(Session, pluginId, ARDOUR.PluginType[pluginType], "")
if plugin:isnil() then fail("Ardour does not know the " .. pluginType .. " plug-in " .. pluginId) end
if track:add_processor_by_index(plugin, 0, nil, true) ~= 0 then fail("cannot add the plug-in to the track") end
for i = 1, 3 do
	if not ARDOUR.LuaAPI.set_processor_param(plugin, i - 1, wanted[i]) then fail("cannot set " .. paramNames[i]) end
end
-- Left stays left: no panning on the track or the master bus.
track:panner_shell():set_bypassed(true)
Session:master_out():panner_shell():set_bypassed(true)
-- Ardour connects a new track's outputs to the master bus from another
-- thread; a session saved before that has no connections and exports
-- silence. Wait for both (at most 20 s).
local function outputsConnected()
	local outputs = track:output()
	return outputs:n_ports():n_audio() == 2 and outputs:audio(0):connected() and outputs:audio(1):connected()
end
for _ = 1, 2000 do
	if outputsConnected() then break end
	ARDOUR.LuaAPI.usleep(10000)
end
if not outputsConnected() then fail("the track's outputs are not connected to the master bus") end
Session:save_state("", false, false, false, false, false)
close_session()

-- 2. The signal, placed as an import would place it.
local audioDir = ARDOUR.LuaAPI.build_filename(dir, "interchange", name, "audiofiles")
writeFile(audioDir .. "/signal-L.wav", readFile(leftFile))
writeFile(audioDir .. "/signal-R.wav", readFile(rightFile))

local sessionFile = ARDOUR.LuaAPI.build_filename(dir, name .. ".ardour")
local xml = readFile(sessionFile)
local superclocksPerSecond = tonumber(xml:match('superclocks%-per%-second="(%d+)"'))
local length = "a" .. math.tointeger(frames * superclocksPerSecond // rate)
for channel = 1, 2 do
	-- Ardour 7 writes <Port type="audio" name=...>, Ardour 8 <Port name=... type="audio" ...>.
	local port = xml:match('<Port [^>]-name="fx/audio_out ' .. channel .. '"[^>]*>(.-)</Port>')
	if not (port and port:find('other="Master/audio_in ' .. channel .. '"', 1, true)) then
		fail("the saved session does not connect fx/audio_out " .. channel .. " to Master/audio_in " .. channel)
	end
end
-- Ardour 7 names the track's playlist "fx", Ardour 8 "fx.1".
local playlistId = xml:match('<Playlist id="(%d+)" name="fx[.%d]*"')
if not playlistId then fail("no playlist for the track") end

local function region(id, wholeFile)
	return '<Region name="signal" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" whole-file="'
		.. wholeFile .. '" import="1" external="0" hidden="0" position-locked="0" valid-transients="0"'
		.. ' start="a0" length="' .. length .. '@a0" position="a0" sync-position="a0" ancestral-start="a0"'
		.. ' ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" tag="" envelope-active="0"'
		.. ' default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" scale-amplitude="1"'
		.. ' id="' .. id .. '" type="audio" first-edit="nothing" source-0="900001" source-1="900002"'
		.. ' master-source-0="900001" master-source-1="900002" channels="2"/>'
end

xml = replaceOnce(xml, "<Sources/>", '<Sources>'
	.. '<Source name="signal-L.wav" type="audio" flags="" id="900001" captured-for="" take-id="" channel="0" origin="" gain="1"/>'
	.. '<Source name="signal-R.wav" type="audio" flags="" id="900002" captured-for="" take-id="" channel="0" origin="" gain="1"/>'
	.. '</Sources>')
xml = replaceOnce(xml, "<Regions/>", "<Regions>" .. region(900003, 1) .. "</Regions>")
local playlistOpen = xml:match('<Playlist id="' .. playlistId .. '"[^>]*/>')
xml = replaceOnce(xml, playlistOpen, playlistOpen:sub(1, -3) .. ">" .. region(900004, 0) .. "</Playlist>")
xml = replaceOnce(xml, "<Locations/>", '<Locations><Location id="900005" name="session" start="a0" end="'
	.. length .. '" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>')
-- Fades would shape the signal's ends.
for _, option in ipairs({ "use-region-fades", "use-transport-fades", "use-monitor-fades" }) do
	xml = replaceOnce(xml, '<Option name="' .. option .. '" value="1"/>', '<Option name="' .. option .. '" value="0"/>')
end
xml = xml:gsub('id%-counter="%d+"', 'id-counter="900100"', 1)
-- Ardour saves the values twice: in the effect's own state (the VST 2.4
-- chunk, or the LV2 control values by port symbol) and as its own control
-- values. Zeroing the latter leaves the effect's state as the only carrier, so
-- what the reload and the render show has come through it.
for i, paramName in ipairs(paramNames) do
	local count
	xml, count = xml:gsub('(<Controllable name="' .. paramName .. '" id="%d+" flags="[^"]*" value=")[^"]*("'
		.. ' parameter="' .. (i - 1) .. '"[^/>]*/>)', "%10%2")
	if count ~= 1 then fail("session file holds " .. count .. " control values for " .. paramName) end
end
-- A VST3 plug-in's node keeps a third copy, by parameter id: zeroed as well.
xml = xml:gsub('(<Port id="%d+" value=")[^"]*("/>)', "%10%2")
writeFile(sessionFile, xml)

-- 3. Reloaded, the session holds the signal and the effect as set.
if not load_session(dir, name) then fail("cannot reload the session") end
local reloaded = Session:route_by_name("fx")
if reloaded:isnil() then fail("the reloaded session lacks the track") end
local regions = reloaded:to_track():playlist():region_list()
if regions:size() ~= 1 then fail("the reloaded playlist holds " .. regions:size() .. " regions") end
local regionFrames
for r in regions:iter() do regionFrames = r:length():samples() end
if regionFrames ~= frames then fail("the reloaded region is " .. regionFrames .. " frames long") end
local proc = reloaded:nth_plugin(0)
if proc:isnil() or proc:name() ~= "Tonnerell3" then fail("the reloaded track lacks the plug-in") end
for i = 1, 3 do
	local value = ARDOUR.LuaAPI.get_processor_param(proc, i - 1)
	if value ~= asFloat(wanted[i]) then
		fail(string.format("%s reloaded as %.9g, set as %.9g", paramNames[i], value, wanted[i]))
	end
end
print(string.format("ardour session %s: %d frames at %d Hz, reloaded with Input %.9g Treble %.9g Bass %.9g",
	name, frames, rate, asFloat(wanted[1]), asFloat(wanted[2]), asFloat(wanted[3])))
close_session()
