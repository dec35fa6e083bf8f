// The page of a selfdoc document: rebuilds the viewer's segment from the
// pieces the page holds, runs the viewer's WebAssembly module, shows its
// screen as rows of cells (and as lines of text for screen readers), hands
// it the keys, the wheel, swipes and the touch bar's keys, and carries out
// what print asks: a download, or the print dialog on the document's text.
"use strict";
(() => {
  const rows = 25;
  const columns = 80;
  const segmentSize = 0x10000;
  const keyUsed = 0x10000;
  const waitingCommand = 1;
  const waitingField = 2;
  const byId = (id) => document.getElementById(id);

  const fromBase64 = (text) => {
    const binary = atob(text.replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };

  let viewer = null;
  let glyphs = [];
  let running = false;
  let output = null;
  const memory = () => new Uint8Array(viewer.memory.buffer);
  const glyphText = (bytes) => Array.from(bytes, (byte) => glyphs[byte]).join("");
  const hex = "0123456789ABCDEF";
  const colours = (attribute) => "f" + hex[attribute & 15] + " b" + hex[attribute >> 4];

  // The text of a download has the line ends of the reader's system.
  const onWindows = /^Win/.test(navigator.platform || "");
  const download = (name, text) => {
    const link = document.createElement("a");
    const body = onWindows ? text.replace(/\n/g, "\r\n") : text;
    link.href = URL.createObjectURL(new Blob([body], { type: "text/plain;charset=utf-8" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  // The printed view: what the browser's Print shows, in the document's
  // colours (which the print dialog's background setting keeps or drops).
  const showPrinted = (runs) => {
    const view = byId("printed");
    view.replaceChildren(...runs.map(([attribute, text]) => {
      const run = document.createElement("span");
      run.className = colours(attribute);
      run.textContent = text;
      return run;
    }));
  };

  // The printed view is made when the browser is about to print.
  let printedMade = false;
  addEventListener("beforeprint", () => {
    if (!printedMade && viewer !== null) viewer.printed_view();
  });

  // The services the module imports.
  const decoder = new TextDecoder();
  const page = {
    page_open_output(kind, name, length) {
      output = { kind, name: length ? glyphText(memory().slice(name, name + length)) : "", runs: [] };
    },
    page_write_output(text, count, attribute) {
      const piece = decoder.decode(memory().subarray(text, text + count));
      const last = output.runs[output.runs.length - 1];
      if (last && last[0] === attribute) last[1] += piece;
      else output.runs.push([attribute, piece]);
    },
    page_close_output() {
      const done = output;
      output = null;
      if (done.kind === 0) {
        download(done.name, done.runs.map((run) => run[1]).join(""));
        return;
      }
      showPrinted(done.runs);
      printedMade = true;
      if (done.kind === 1) setTimeout(() => window.print(), 0); // once the key's screen is shown
    },
  };

  // Box drawing: the arms of each glyph from 0xB3 to 0xDA, up, right, down
  // and left, 0 none, 1 a single line, 2 a double one.
  const boxArms = ("1010 1011 1012 2021 0021 0012 2022 2020 0022 2002 2001 1002 0011 1100 1101 0111 1110 0101 " +
    "1111 1210 2120 2200 0220 2202 0222 2220 0202 2222 1202 2101 0212 0121 2100 1200 0210 0120 2121 1212 " +
    "1001 0110").split(" ");
  // A cell of 10 by 20: the middle, a line's width, the half gap of a double line.
  const width = 10, height = 20, t = 1.25, g = 2;
  // The rectangles of a glyph's lines. An arm runs from the cell's edge
  // to where it meets the others: through the cell when the opposite arm
  // is the same, to the near or the far line of a double arm across it,
  // or just past the middle.
  const boxRects = (arms) => {
    const [up, right, down, left] = arms.split("").map(Number);
    const rects = [];
    // One arm along an axis, measured from its own edge: its weight, the
    // opposite arm's, the arms across it on either side of the middle (the
    // side of its first line first), where the middle is, the axis's
    // length, and how to draw a line of it to a stop at an offset.
    const arm = (weight, opposite, before, after, mid, length, line) => {
      if (weight === 1) {
        if (opposite === 1) line(length, 0);
        else if (before === 2 && after === 2) line(mid - g + t / 2, 0);
        else line(before === 2 || after === 2 ? mid + g + t / 2 : mid + t / 2, 0);
        return;
      }
      if (weight !== 2) return;
      for (const [offset, near, far] of [[-g, before, after], [g, after, before]]) {
        if (near === 2) line(mid - g + t / 2, offset);
        else if (opposite === 2) line(length, offset);
        else if (far === 2) line(mid + g + t / 2, offset);
        else line(mid + (near || far ? t / 2 : 0), offset);
      }
    };
    const horizontal = (fromRight) => (stop, offset) => {
      const y = height / 2 + offset - t / 2;
      rects.push([fromRight ? width - stop : 0, y, stop, t]);
    };
    const vertical = (fromBottom) => (stop, offset) => {
      const x = width / 2 + offset - t / 2;
      rects.push([x, fromBottom ? height - stop : 0, t, stop]);
    };
    arm(left, right, up, down, width / 2, width, horizontal(false));
    arm(right, left, up, down, width / 2, width, horizontal(true));
    arm(up, down, left, right, height / 2, height, vertical(false));
    arm(down, up, left, right, height / 2, height, vertical(true));
    return rects;
  };
  // The shapes drawn over the cells of box drawing, shades and blocks, as
  // terminals draw them, so that they join without gaps; the cell keeps its
  // character as its text.
  const shapeRules = () => {
    const sheet = document.styleSheets[0];
    const svg = (rects) => "url(\"data:image/svg+xml," + encodeURIComponent(
      `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${height}" preserveAspectRatio="none">` +
      rects.map(([x, y, w, h]) => `<rect x="${x}" y="${y}" width="${w}" height="${h}"/>`).join("") +
      "</svg>") + "\")";
    boxArms.forEach((arms, n) => {
      sheet.insertRule(`.x${(0xB3 + n).toString(16).toUpperCase()}::before { --shape: ${svg(boxRects(arms))} }`);
    });
  };
  const shaped = new Set(Array.from({ length: 0xDF - 0xB0 + 1 }, (_, n) => 0xB0 + n));

  const screen = byId("screen");
  let cells = [];
  // The same screen for screen readers: a line of text a row.
  const lines = Array.from({ length: rows }, () => document.createElement("div"));
  byId("lines").append(...lines);
  const shown = new Int32Array(rows * columns).fill(-1);
  let cursor = null;

  const rowText = (grid, row) => {
    let text = "";
    for (let column = 0; column < columns; ++column) text += glyphs[grid[2 * (row * columns + column)]];
    return text.trimEnd();
  };

  const cellClass = (character, attribute) => colours(attribute) +
    (shaped.has(character) ? " x x" + hex[character >> 4] + hex[character & 15] : "");
  const escaped = { "<": "&lt;", "&": "&amp;", ">": "&gt;" };
  // The first screen in one go: its rows of cells as markup.
  const showAll = (grid) => {
    let html = "";
    for (let i = 0; i < rows * columns; ++i) {
      const character = grid[2 * i];
      const attribute = grid[2 * i + 1];
      shown[i] = character | (attribute << 8);
      if (i % columns === 0) html += (i ? "</div>" : "") + "<div class=\"row\">";
      html += `<span class="${cellClass(character, attribute)}">${escaped[glyphs[character]] || glyphs[character]}</span>`;
    }
    screen.innerHTML = html + "</div>";
    cells = Array.from(screen.querySelectorAll("span"));
    cursor = null;
  };
  // The cells that changed since the last time, the cursor and the lines.
  const show = () => {
    const grid = new Uint8Array(viewer.memory.buffer, viewer.screen_cells(), rows * columns * 2);
    if (cells.length === 0) showAll(grid);
    for (let i = 0; i < rows * columns; ++i) {
      const character = grid[2 * i];
      const attribute = grid[2 * i + 1];
      const both = character | (attribute << 8);
      if (shown[i] === both) continue;
      shown[i] = both;
      cells[i].textContent = glyphs[character];
      cells[i].className = cellClass(character, attribute);
      if (cells[i] === cursor) cursor = null;
    }
    if (cursor) cursor.classList.remove("cursor");
    cursor = running ? cells[viewer.cursor_row() * columns + viewer.cursor_column()] : null;
    if (cursor) cursor.classList.add("cursor");
    const texts = Array.from({ length: rows }, (_, row) => rowText(grid, row));
    texts.forEach((text, row) => {
      if (lines[row].textContent !== text) lines[row].textContent = text;
    });
    return texts;
  };

  // What a screen reader hears after a key: the prompt's rows as it opens
  // and its field as it is typed, or the new first line and its number.
  const said = byId("said");
  let heard = null;
  const say = (text) => {
    said.textContent = said.textContent === text ? text + "\u00a0" : text;
  };
  const announce = (texts) => {
    const state = running ? viewer.waiting() : 0;
    const before = heard;
    heard = { state, texts };
    if (!before || state === 0) return;
    if (state === waitingField) {
      const changed = texts.filter((text, row) => row > 0 && text !== before.texts[row] && text.trim())
        .map((text) => text.trim());
      if (before.state !== waitingField) say(changed.join(". "));
      else say(texts[viewer.cursor_row()].trim());
      return;
    }
    const status = /Row=(\d+),?Col=(\d+)/.exec(texts[24]);
    if (!status || (before.state === state && texts[1] === before.texts[1] && texts[24] === before.texts[24])) return;
    const column = Number(status[2]) > 1 ? `, column ${Number(status[2])}` : "";
    say(`Row ${Number(status[1])}${column}: ${texts[1].trim() || "blank"}`);
  };
  const update = () => announce(show());

  const encoder = new TextEncoder();
  // The PC key of a key event's code and key; 0 for none.
  const keyFor = (code, key, held = 0) => {
    const bytes = encoder.encode(code.slice(0, 32));
    memory().set(bytes, viewer.event_code_buffer());
    const typed = [...key].length === 1 ? key.codePointAt(0) : 0;
    return viewer.key_for_event(bytes.length, typed, held) >>> 0;
  };
  const keyOf = (event) => keyFor(event.code, event.key, (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
    (event.altKey ? 4 : 0) | (event.getModifierState("AltGraph") ? 8 : 0));
  const ended = () => {
    running = false;
    if (!byId("ended").textContent)
      byId("ended").textContent = "The viewer has quit: press Enter or Space, or tap the screen, to read the document again.";
    byId("ended").hidden = false;
    document.body.dataset.state = "ended";
    say(byId("ended").textContent);
  };
  // Carries out PC keys (scan << 8 | character), then shows the screen once.
  const press = (...keys) => {
    for (const key of keys) {
      if (!running) break;
      running = viewer.press((key >> 8) & 255, key & 255) !== 0;
    }
    update();
    if (!running) ended();
  };
  // Ctrl+C and Ctrl+Insert copy what is selected.
  const copies = (event) => event.ctrlKey && (event.code === "KeyC" || event.code === "Insert") &&
    !document.getSelection().isCollapsed;

  addEventListener("keydown", (event) => {
    if (viewer === null || event.metaKey || event.isComposing || copies(event)) return;
    if (!running) {
      // The last view stays; Enter or Space reads the document again.
      if ((event.code === "Enter" || event.code === "NumpadEnter" || event.code === "Space") &&
          !event.ctrlKey && !event.altKey) {
        event.preventDefault();
        startViewer();
      }
      return;
    }
    const key = keyOf(event);
    if ((key & keyUsed) === 0) return;
    event.preventDefault();
    press(key);
  });

  // Copying the screen: rows without their trailing blanks.
  addEventListener("copy", (event) => {
    const selection = document.getSelection();
    if (selection.isCollapsed || !screen.contains(selection.anchorNode)) return;
    event.clipboardData.setData("text/plain", selection.toString().split("\n").map((line) => line.trimEnd())
      .join("\n"));
    event.preventDefault();
  });

  // The wheel and a touchpad's two-finger scroll: lines, three a notch.
  const notch = 100;
  let wheelRest = 0;
  addEventListener("wheel", (event) => {
    if (!running || event.ctrlKey || viewer.waiting() !== waitingCommand ||
        Math.abs(event.deltaX) > Math.abs(event.deltaY)) return;
    event.preventDefault();
    const perLine = { 0: notch / 3, 1: 1, 2: 1 / 22 }[event.deltaMode];
    wheelRest += event.deltaY / perLine;
    const count = Math.trunc(wheelRest);
    wheelRest -= count;
    if (count !== 0) press(...Array(Math.abs(count)).fill(keyFor(count > 0 ? "ArrowDown" : "ArrowUp", "")));
  }, { passive: false });

  // Swipes over the screen page up and down; a tap after quitting starts
  // again. The browser keeps sideways panning and pinch zoom.
  let touch = null;
  screen.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse") return;
    if (!("touch" in document.body.dataset)) {
      document.body.dataset.touch = "";
      fit();
    }
    touch = { id: event.pointerId, x: event.clientX, y: event.clientY };
  });
  screen.addEventListener("pointercancel", () => { touch = null; });
  screen.addEventListener("pointerup", (event) => {
    if (!touch || touch.id !== event.pointerId) return;
    const dx = event.clientX - touch.x;
    const dy = event.clientY - touch.y;
    touch = null;
    const cell = cells[0].getBoundingClientRect().height;
    if (!running) {
      if (Math.hypot(dx, dy) < cell) startViewer();
    } else if (viewer.waiting() === waitingCommand && Math.abs(dy) > 2 * cell && Math.abs(dy) > 2 * Math.abs(dx)) {
      press(keyFor(dy < 0 ? "PageDown" : "PageUp", ""));
    }
  });
  // A click after quitting starts again too, unless it ends a selection.
  screen.addEventListener("click", () => {
    if (!running && viewer !== null && document.getSelection().isCollapsed) startViewer();
  });

  // The touch bar: its keys, the marks, and the on-screen keyboard for the
  // prompts, whose characters come as input events without a key's code.
  const typing = byId("typing");
  const marks = byId("marks");
  const openKeyboard = () => typing.focus({ preventScroll: true });
  const buttons = [["PgUp", "PageUp"], ["PgDn", "PageDown"], ["Home", "Home"], ["End", "End"],
    ["Find", "KeyF", "f"], ["Go to line", "KeyN", "n"], ["Marks"], ["Esc", "Escape"], ["Keyboard"]];
  byId("keys").append(...buttons.map(([label, code, typed]) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.addEventListener("click", () => {
      if (label === "Marks") {
        marks.hidden = !marks.hidden;
        button.setAttribute("aria-expanded", String(!marks.hidden));
        return;
      }
      if (label === "Keyboard") {
        openKeyboard();
        return;
      }
      if (!running) {
        startViewer();
        return;
      }
      press(keyFor(code, typed || ""));
      if (viewer.waiting() === waitingField) openKeyboard();
    });
    if (label === "Marks") button.setAttribute("aria-expanded", "false");
    return button;
  }));
  marks.append(...Array.from({ length: 10 }, (_, n) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "F" + (n + 1);
    button.addEventListener("click", () => running && press(keyFor("F" + (n + 1), "")));
    return button;
  }));
  const typeText = (text) => {
    if (!running || !text) return;
    press(...[...text].map((character) => keyFor("", character)).filter((key) => key & keyUsed));
  };
  typing.addEventListener("beforeinput", (event) => {
    const named = { deleteContentBackward: "Backspace", deleteContentForward: "Delete",
      insertLineBreak: "Enter", insertParagraph: "Enter" }[event.inputType];
    if (!named) return;
    event.preventDefault();
    if (running) press(keyFor(named, named === "Enter" ? "\r" : ""));
  });
  const takeTyped = () => {
    const text = typing.value;
    typing.value = "";
    typeText(text);
  };
  typing.addEventListener("input", (event) => { if (!event.isComposing) takeTyped(); });
  typing.addEventListener("compositionend", takeTyped);

  // The cell size: the larger of the size that fits the window at the zoom
  // the page opened with and the style's minimum, so zooming in enlarges
  // the screen as it does any text.
  const startRatio = devicePixelRatio;
  const fit = () => {
    const style = document.documentElement.style;
    style.setProperty("--zoom", String(devicePixelRatio / startRatio));
    style.setProperty("--bar", byId("controls").offsetHeight + "px");
  };
  addEventListener("resize", fit);

  // Starts the viewer on a segment written anew: its first page.
  const startViewer = () => {
    const segment = new Uint8Array(viewer.memory.buffer, viewer.segment_bytes(), segmentSize);
    segment.fill(0);
    for (const piece of document.querySelectorAll("script.segment-piece"))
      segment.set(fromBase64(piece.textContent), Number(piece.dataset.address));
    viewer.start();
    running = true;
    byId("ended").hidden = true;
    shown.fill(-1);
    heard = null;
    update();
    document.body.dataset.state = "running";
  };

  const start = ({ instance }) => {
    viewer = instance.exports;
    glyphs = Array.from({ length: 256 }, (_, byte) => String.fromCodePoint(viewer.glyph(byte)));
    shapeRules();
    fit();
    startViewer();
  };
  WebAssembly.instantiate(fromBase64(byId("viewer-module").textContent), { env: page })
    .then(start)
    .catch((error) => {
      byId("ended").textContent = "This browser cannot run the viewer: " + error;
      ended();
    });
})();
