-- Run by ardour7-lua for scripts/lv2-ardour.sh: Ardour 7 on its Dummy backend, driven by
-- the environment:
--   PLECTORA_ACTION   add: a MIDI track with the instrument, session saved
--                     chords: a MIDI region on the instrument's track, one bar a chord,
--                     session saved
--                     automate: the instrument's level automated, played, session saved
--                     save: the session opened and saved again
--                     export: the master exported as 32-bit float from the downbeat
--                     stopped: the master's peak while stopped, rolling, stopped again
--                     presets: the instrument's presets as its preset menu lists them, one
--                     "lv2-ardour: preset LABEL" line each
--   PLECTORA_SESSION, PLECTORA_NAME   the session's folder and name
--   PLECTORA_BUFFER   frames a cycle
--   PLECTORA_FRAMES, PLECTORA_EXPORT   export: how many frames, into which folder
--   PLECTORA_CHANGE_BEAT, PLECTORA_CHANGE_BPM   120 bpm, and from that beat on this tempo
--   PLECTORA_PRESET   the uuid of the export preset naming Ardour's "BWAV 32float Export"
--   PLECTORA_CHORDS   chords: the notes of each bar's chord, bars apart by spaces, notes
--                     by commas ("48,52,55 45,48,52"), each held for the whole bar
--   PLECTORA_LEVEL    automate: the level's points, "TICKS:DB" apart by spaces, at
--                     Temporal.ticks_per_beat ticks a beat
--   PLECTORA_URI      add: the instrument's URI (the build's plugin unless set)
--   PLECTORA_BUNDLE   the build's bundle: with the plugin on the track, every action fails
--                     unless the plectora.so loaded is the one in it, and no other; with
--                     another instrument, if any Plectora is loaded
-- Prints "lv2-ardour: done" at the end; any failure is a Lua error (exit code 1).

local function env(name)
	local value = os.getenv(name)
	assert(value, name .. " not set")
	return value
end

local action = env("PLECTORA_ACTION")
assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no Dummy backend")
local buffer = tonumber(env("PLECTORA_BUFFER"))
AudioEngine:set_buffer_size(buffer)
assert(AudioEngine:start(false) == 0, "the engine did not start")
-- The meter follows the signal down at once, so that silence reads as silence.
ARDOUR.config():set_meter_falloff(100000)
local session = load_session(env("PLECTORA_SESSION"), env("PLECTORA_NAME"))
assert(session, "the session did not open")
assert(session:get_block_size() == buffer,
	"the engine runs " .. session:get_block_size() .. " frames a cycle")

local function settempo()
	local map = Temporal.TempoMap.fetch_writable()
	map:set_tempo(Temporal.Tempo(120, 120, 4), Temporal.timepos_t(0))
	local beat = os.getenv("PLECTORA_CHANGE_BEAT")
	if beat then
		local bpm = tonumber(env("PLECTORA_CHANGE_BPM"))
		map:set_tempo(Temporal.Tempo(bpm, bpm, 4),
			Temporal.timepos_t.from_ticks(Temporal.ticks_per_beat * tonumber(beat)))
	end
	Temporal.TempoMap.update(map)
end

-- The plugin this process loaded, by the libraries it has mapped: the build's and no other,
-- or none when another instrument takes its place.
local function checkloaded(expected)
	local bundle = env("PLECTORA_BUNDLE")
	local found = false
	for line in io.lines("/proc/self/maps") do
		local library = line:match("(/%S*/plectora[%w_]*%.so)")
		if library then
			assert(expected and library:sub(1, #bundle + 1) == bundle .. "/",
				"another Plectora is loaded: " .. library)
			found = found or library == bundle .. "/plectora.so"
		end
	end
	assert(found == expected, "the build's plugin is not loaded from " .. bundle)
end

local function save()
	session:save_state("", false, false, false, false, false)
end

-- The highest peak on the master over seconds, read every 10 ms; or the first above floor.
local function masterpeak(seconds, floor)
	local meter = session:master_out():peak_meter()
	local top = -math.huge
	for _ = 1, seconds * 100 do
		ARDOUR.LuaAPI.usleep(10000)
		top = math.max(top, meter:meter_level(0, ARDOUR.MeterType.MeterPeak))
		if floor and top > floor then break end
	end
	return top
end

-- Waits up to 10 s for the transport to roll or stop, as a loaded machine may take its time.
local function awaittransport(rolling)
	for _ = 1, 1000 do
		if session:transport_rolling() == rolling then return end
		ARDOUR.LuaAPI.usleep(10000)
	end
	error("the transport did not " .. (rolling and "roll" or "stop"))
end

-- Checked as soon as the instrument runs: after the export Ardour's heap may be broken
-- (docs/ardour-heap.md), and the check allocates.
local plectora = not os.getenv("PLECTORA_URI")
if action ~= "add" then checkloaded(plectora) end

if action == "add" then
	local uri = os.getenv("PLECTORA_URI") or "urn:plectora:lv2"
	local info = ARDOUR.LuaAPI.new_plugin_info(uri, ARDOUR.PluginType.LV2)
	assert(not info:isnil(), "the instrument is not on LV2_PATH")
	-- Connected here, not by Ardour's own thread, which may not have done it by the save.
	ARDOUR.config():set_output_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)
	local tracks = session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
		ARDOUR.ChanCount(ARDOUR.DataType("audio"), 1), true, info, nil, nil, 1,
		"Strings", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false, false)
	assert(tracks:size() == 1, "no track")
	checkloaded(plectora)
	local out = tracks:front():output():audio(0)
	assert(out:connect(session:master_out():input():audio(0):name()) == 0, "not connected")
	save()
elseif action == "chords" then
	local track = session:route_by_name("Strings"):to_track()
	-- Ardour's Lua makes no empty MIDI region; the track's MIDI, bounced up to the instrument
	-- (its playlist is still empty), is one; 7.3 crashes bouncing with no end point.
	local region = track:bounce_range(0, tonumber(env("PLECTORA_FRAMES")),
		ARDOUR.InterThreadInfo(), track:nth_plugin(0), false, "chords")
	assert(not region:isnil() and not region:to_midiregion():isnil(), "no MIDI region")
	local model = region:to_midiregion():model()
	local diff = model:new_note_diff_command("chords")
	local bar = 0
	for chord in env("PLECTORA_CHORDS"):gmatch("%S+") do
		for note in chord:gmatch("%d+") do
			diff:add(ARDOUR.LuaAPI.new_noteptr(0, Temporal.Beats(4 * bar, 0),
				Temporal.Beats(4, 0), tonumber(note), 100))
		end
		bar = bar + 1
	end
	model:apply_command(session, diff)
	track:playlist():add_region(region, Temporal.timepos_t(0), 1, false, 0, 0, false)
	save()
elseif action == "automate" then
	local insert = session:route_by_name("Strings"):to_track():nth_plugin(0):to_insert()
	assert(insert:plugin(0):parameter_label(3) == "Level", "port 3 is not the level")
	local level = insert:to_automatable():automation_control(
		Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, 3), false)
	assert(not level:isnil(), "the level cannot be automated")
	local list = level:alist()
	for point in env("PLECTORA_LEVEL"):gmatch("%S+") do
		local ticks, db = point:match("^(%d+):(-?%d+)$")
		list:add(Temporal.timepos_t.from_ticks(tonumber(ticks)), tonumber(db), false, false)
	end
	level:set_automation_state(ARDOUR.AutoState.Play)
	save()
elseif action == "save" then
	save()
elseif action == "export" then
	settempo()
	local export = session:simple_export()
	export:set_folder(env("PLECTORA_EXPORT"))
	export:set_range(0, tonumber(env("PLECTORA_FRAMES")))
	assert(export:set_preset(env("PLECTORA_PRESET")), "no export preset")
	assert(export:check_outputs(), "nothing to export")
	assert(export:run_export(), "the export failed")
	-- The file is whole from here: what may follow is Ardour closing its session.
	print("lv2-ardour: exported")
	io.stdout:flush()
elseif action == "stopped" then
	settempo()
	local before = masterpeak(1)
	session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	awaittransport(true)
	local rolling = masterpeak(10, -40)
	session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	awaittransport(false)
	ARDOUR.LuaAPI.usleep(300000)
	local after = masterpeak(1)
	print(string.format("lv2-ardour: peak %s dB stopped, %s rolling, %s stopped again",
		before, rolling, after))
	assert(rolling > -40, "no sound while rolling: the meter is not read")
	assert(before == -math.huge and after == -math.huge, "sound while stopped")
elseif action == "presets" then
	local info = ARDOUR.LuaAPI.new_plugin_info("urn:plectora:lv2", ARDOUR.PluginType.LV2)
	for preset in info:get_presets(false):iter() do
		print("lv2-ardour: preset " .. preset.label)
	end
else
	error("unknown action " .. action)
end
close_session()
print("lv2-ardour: done")
quit()
