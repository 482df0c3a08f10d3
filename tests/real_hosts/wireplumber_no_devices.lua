-- The tests' WirePlumber looks for no sound, video or Bluetooth device, so
-- that the private daemon's null sink is the only output on any machine.
-- run_pipewire.sh puts this file in main.lua.d/ and bluetooth.lua.d/, which
-- each know only their own monitors.
if alsa_monitor then alsa_monitor.enabled = false end
if v4l2_monitor then v4l2_monitor.enabled = false end
if libcamera_monitor then libcamera_monitor.enabled = false end
if bluez_monitor then bluez_monitor.enabled = false end
