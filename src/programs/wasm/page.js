// The page of a selfdoc document: rebuilds the viewer's segment from the
// pieces the page holds, runs the viewer's WebAssembly module, shows its
// screen as rows of cells, hands it the keys, and carries out what print
// asks: a download, or the print dialog on the document's text.
"use strict";
(() => {
  const rows = 25;
  const columns = 80;
  const segmentSize = 0x10000;
  const keyUsed = 0x10000;
  const byId = (id) => document.getElementById(id);

  const fromBase64 = (text) => {
    const binary = atob(text.replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };
  const joined = (chunks) => {
    const bytes = new Uint8Array(chunks.reduce((total, chunk) => total + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  };

  let viewer = null;
  let glyphs = [];
  let running = false;
  let output = null;
  const memory = () => new Uint8Array(viewer.memory.buffer);
  const glyphText = (bytes) => Array.from(bytes, (byte) => glyphs[byte]).join("");

  const download = (name, bytes) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  const printDialog = (bytes) => {
    byId("printed").textContent = new TextDecoder().decode(bytes);
    setTimeout(() => window.print(), 0); // once the key's screen is shown
  };

  // The services the module imports.
  const page = {
    page_open_output(kind, name, length) {
      output = { kind, name: glyphText(memory().slice(name, name + length)), chunks: [] };
    },
    page_write_output(bytes, count) {
      output.chunks.push(memory().slice(bytes, bytes + count));
    },
    page_close_output() {
      const done = output;
      output = null;
      if (done.kind === 0) download(done.name, joined(done.chunks));
      else printDialog(joined(done.chunks));
    },
  };

  const screen = byId("screen");
  const cells = [];
  for (let row = 0; row < rows; ++row) {
    const line = document.createElement("div");
    line.className = "row";
    for (let column = 0; column < columns; ++column) {
      const cell = document.createElement("span");
      line.append(cell);
      cells.push(cell);
    }
    screen.append(line);
  }
  const shown = new Int32Array(rows * columns).fill(-1);
  const hex = "0123456789ABCDEF";
  let cursor = null;

  // The cells that changed since the last time, and the cursor.
  const show = () => {
    const grid = new Uint8Array(viewer.memory.buffer, viewer.screen_cells(), rows * columns * 2);
    for (let i = 0; i < rows * columns; ++i) {
      const character = grid[2 * i];
      const attribute = grid[2 * i + 1];
      const both = character | (attribute << 8);
      if (shown[i] === both) continue;
      shown[i] = both;
      cells[i].textContent = glyphs[character];
      cells[i].className = "f" + hex[attribute & 15] + " b" + hex[attribute >> 4];
      if (cells[i] === cursor) cursor = null;
    }
    if (cursor) cursor.classList.remove("cursor");
    cursor = running ? cells[viewer.cursor_row() * columns + viewer.cursor_column()] : null;
    if (cursor) cursor.classList.add("cursor");
  };

  const ended = (text) => {
    running = false;
    byId("ended").textContent = text;
    byId("ended").hidden = false;
    document.body.dataset.state = "ended";
  };

  const encoder = new TextEncoder();
  const keyOf = (event) => {
    const code = encoder.encode(event.code.slice(0, 32));
    memory().set(code, viewer.event_code_buffer());
    const typed = [...event.key].length === 1 ? event.key.codePointAt(0) : 0;
    const held = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState("AltGraph") ? 8 : 0);
    return viewer.key_for_event(code.length, typed, held) >>> 0;
  };
  // Ctrl+C and Ctrl+Insert copy what is selected.
  const copies = (event) => event.ctrlKey && (event.code === "KeyC" || event.code === "Insert") &&
    !document.getSelection().isCollapsed;

  addEventListener("keydown", (event) => {
    if (!running || event.metaKey || event.isComposing || copies(event)) return;
    const key = keyOf(event);
    if ((key & keyUsed) === 0) return;
    event.preventDefault();
    running = viewer.press((key >> 8) & 255, key & 255) !== 0;
    show();
    if (!running) ended("The viewer has quit. Reload the page to read the document again.");
  });

  const start = ({ instance }) => {
    viewer = instance.exports;
    // A large layout's page says its segment's size; the module finds room.
    const size = Number(byId("viewer-module").dataset.segmentSize || segmentSize);
    const base = viewer.reserve_segment ? viewer.reserve_segment(size) : viewer.segment_bytes();
    if (!base) throw new Error("no memory for a segment of " + size + " bytes");
    const segment = new Uint8Array(viewer.memory.buffer, base, size);
    segment.fill(0);
    for (const piece of document.querySelectorAll("script.segment-piece"))
      segment.set(fromBase64(piece.textContent), Number(piece.dataset.address));
    glyphs = Array.from({ length: 256 }, (_, byte) => String.fromCodePoint(viewer.glyph(byte)));
    viewer.start();
    running = true;
    show();
    screen.focus();
    document.body.dataset.state = "running";
  };
  WebAssembly.instantiate(fromBase64(byId("viewer-module").textContent), { env: page })
    .then(start)
    .catch((error) => ended("This browser cannot run the viewer: " + error));
})();
