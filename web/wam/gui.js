// The WAM plug-in's GUI: createElement(plugin) gives an element with one
// labelled slider per parameter, its value shown beside it as the plug-in
// stores it.
export async function createElement(plugin) {
  const node = plugin.audioNode;
  const info = await node.getParameterInfo();
  const current = await node.getParameterValues(false);
  const root = document.createElement('div');
  root.className = 'tonnerell3-gui';
  root.style.cssText = 'display:inline-grid;grid-template-columns:auto 12rem 3.5rem;gap:0.4rem 0.8rem;align-items:center;'
    + 'padding:0.8rem 1rem;border:1px solid #c9cfdb;border-radius:8px;font:14px system-ui,sans-serif;background:#f4f6fa';
  const title = document.createElement('strong');
  title.textContent = `${plugin.name} by ${plugin.vendor}`;
  title.style.gridColumn = '1 / -1';
  root.append(title);
  const sliders = {};
  for (const [id, p] of Object.entries(info)) {
    const inputId = `${plugin.instanceId}-${id}`.replace(/[^A-Za-z0-9_-]/g, '-');
    const label = Object.assign(document.createElement('label'), { htmlFor: inputId, textContent: p.label });
    const slider = Object.assign(document.createElement('input'), {
      id: inputId, type: 'range', min: p.minValue, max: p.maxValue, step: 0.01, value: current[id].value,
    });
    slider.dataset.parameter = id;
    const shown = Object.assign(document.createElement('output'), { htmlFor: inputId, textContent: current[id].value.toFixed(3) });
    slider.addEventListener('input', async () => {
      await node.setParameterValues({ [id]: { id, value: Number(slider.value), normalized: false } });
      const stored = (await node.getParameterValues(false, id))[id].value;
      shown.textContent = stored.toFixed(3);
    });
    root.append(label, slider, shown);
    sliders[id] = [slider, shown];
  }
  // Values set by the host (automation, a restored state) show too: read
  // four times a second while the element is on a page.
  let attached = false;
  const timer = setInterval(async () => {
    if (!root.isConnected) {
      if (attached) clearInterval(timer);
      return;
    }
    attached = true;
    const values = await node.getParameterValues(false);
    for (const [id, [slider, shown]] of Object.entries(sliders)) {
      if (document.activeElement === slider) continue;
      slider.value = values[id].value;
      shown.textContent = values[id].value.toFixed(3);
    }
  }, 250);
  return root;
}
