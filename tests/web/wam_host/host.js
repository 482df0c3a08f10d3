// The tests' minimal WAM 2 host: window.openPlugin(url) loads a plug-in
// from its entry module into an OfflineAudioContext the way a web DAW does
// (its own copy of the SDK, initializeWamHost, the default export's createInstance with the group and
// the context only, createGui), and window.plugin keeps what it made.
window.openPlugin = async (pluginUrl, frames, sampleRate) => {
  const sdk = await import('../../../web/node_modules/@webaudiomodules/sdk/dist/index.js');
  const context = new OfflineAudioContext({ numberOfChannels: 2, length: frames, sampleRate });
  const [groupId] = await sdk.initializeWamHost(context);
  const { default: Plugin } = await import(pluginUrl);
  if (!(typeof Plugin === 'function' && Plugin.isWebAudioModuleConstructor)) throw new Error('not a WAM');
  const wam = await Plugin.createInstance(groupId, context);
  const gui = await wam.createGui();
  document.getElementById('gui').append(gui);
  window.plugin = { context, wam, gui };
  return { descriptor: wam.descriptor, moduleId: wam.moduleId };
};
