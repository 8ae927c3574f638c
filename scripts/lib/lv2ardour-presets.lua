-- Run by ardour7-lua for scripts/lv2-ardour-presets.sh: the presets that Ardour's preset menu
-- offers for the instrument, one "preset: LABEL" line each, in a session opened on the Dummy
-- backend (PLECTORA_SESSION, PLECTORA_NAME). Prints "lv2-ardour: done" at the end.
local function env(name)
	local value = os.getenv(name)
	assert(value, name .. " not set")
	return value
end

assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no Dummy backend")
assert(AudioEngine:start(false) == 0, "the engine did not start")
assert(load_session(env("PLECTORA_SESSION"), env("PLECTORA_NAME")), "the session did not open")
local info = ARDOUR.LuaAPI.new_plugin_info("urn:plectora:lv2", ARDOUR.PluginType.LV2)
assert(not info:isnil(), "Ardour does not know the instrument")
for preset in info:get_presets(false):iter() do
	print("preset: " .. preset.label)
end
close_session()
print("lv2-ardour: done")
