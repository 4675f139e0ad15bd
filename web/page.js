// The page's own script: hands the run to the WebAssembly module (AnsintroPage, above it in the
// same script element), keeps the clock, copies the module's pixels to the canvas and runs the
// controls. Everything up to the first picture happens in one synchronous step, so the page is
// ready when it has loaded. Everything the run holds reaches the page through the module and
// textContent, never as markup; what the address says is read through bounds.
"use strict";
(() => {
  const RUN = "@ANSINTRO_RUN@";  // base64 of the block of web/page_data.h, in zlib's format
  const $ = (id) => document.getElementById(id);
  const status = (text) => { $("status").textContent = text; };
  // An address longer than this is not one the page wrote: it is read as saying nothing.
  const kMaxAddress = 200;
  // A swipe across the screen longer than this many CSS pixels steps; a shorter touch is a tap.
  const kSwipePixels = 40;

  // The module with the run unpacked into it, or null when this browser cannot play it.
  function openModule() {
    try {
      const M = AnsintroPage();
      const packed = atob(RUN);
      const at = M._page_input(packed.length);
      const heap = M.HEAPU8;  // taken after the call: memory may grow
      for (let i = 0; i < packed.length; i++) heap[at + i] = packed.charCodeAt(i);
      if (!M._page_open()) throw new Error("the run data in this page is damaged");
      return M;
    } catch (e) {
      status("This page cannot play here: " + e.message + ". It needs a browser with WebAssembly.");
      return null;
    }
  }
  const M = openModule();
  if (!M) return;

  function textAt(ptr) {
    const heap = M.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) end++;
    return new TextDecoder().decode(heap.subarray(ptr, end));
  }
  // 60123 -> "60,123", the same in every locale.
  const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ",");

  const bitsPerByte = M._page_bits_per_byte();
  const defaultSpeed = M._page_default_speed();
  const skipSeconds = M._page_skip_seconds();
  const aspectStretch = M._page_aspect_stretch();
  const isArt = M._page_is_art() !== 0;
  const bauds = [];
  for (let i = 0; i < M._page_baud_count(); i++) bauds.push(M._page_baud(i));
  const duration = () => M._page_duration();

  // What is shown: the moment, whether the clock runs, the speed (its menu choice and, for
  // "cps", the number as given), the look, and the keys panel.
  const view = { t: 0, playing: false, wall: 0, speed: "default", cps: defaultSpeed, nine: false, aspect: false };
  let opening = true;  // while the page opens, settings are gathered and the picture drawn once

  // The console-speed menu: the period default, the --baud list, or any --cps.
  function buildSpeedMenu() {
    const addChoice = (value, label) => {
      const option = document.createElement("option");
      option.value = value;
      option.textContent = label;
      $("speed").append(option);
    };
    addChoice("default", "default, " + grouped(defaultSpeed) + " cps");
    $("speed").title = "The default is how fast a 386SX-class PC's console driver draws";
    for (const baud of bauds) addChoice("baud=" + baud, "--baud " + baud);
    addChoice("cps", "--cps");
  }

  // The pictures' credits, and the program (or the art file) the page carries.
  function showCredits() {
    const kinds = isArt ? ["art"] : ["logo", "board"];
    for (let i = 0; i < M._page_credit_count(); i++) {
      const dt = document.createElement("dt");
      const dd = document.createElement("dd");
      dt.textContent = (kinds[i] || "picture") + ": " + (textAt(M._page_credit(i, 0)) || "untitled");
      const by = [1, 2].map((f) => textAt(M._page_credit(i, f))).filter((s) => s !== "");
      dd.textContent = by.length ? "by " + by.join(" / ") : "";
      $("credits").append(dt, dd);
    }
    const name = textAt(M._page_exe_name());
    $("name").textContent = name;
    document.title = name + (M._page_credit_count() && textAt(M._page_credit(0, 0)) ? " · " + textAt(M._page_credit(0, 0)) : "");
    $("save").textContent = "save " + name;
    $("save").download = name;
    $("saveNote").textContent = isArt ? ": the art file itself, for any ANSI viewer." : ": watch it here, run it in DOS.";
  }

  // The save link's file, made once the first picture is up: it is not needed before.
  function prepareSaveLink() {
    return new Promise((resolve) => setTimeout(() => {
      const blob = new Blob([M.HEAPU8.slice(M._page_exe(), M._page_exe() + M._page_exe_size())],
                            { type: "application/octet-stream" });
      $("save").href = URL.createObjectURL(blob);
      resolve(blob);
    }, 0));
  }

  const canvas = $("screen");
  const context = canvas.getContext("2d");

  // The screen as large as the window allows below the controls: a whole number of device
  // pixels for each canvas pixel where that loses little, else exactly the room there is.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.width, height = canvas.height * (view.aspect ? aspectStretch : 1);
    const frame = canvas.offsetWidth - canvas.clientWidth;  // the border, both sides
    let roomWidth, roomHeight;
    if (document.fullscreenElement) {
      roomWidth = $("stage").clientWidth;
      roomHeight = $("stage").clientHeight;
    } else {
      const player = $("player");
      roomWidth = player.clientWidth;
      roomHeight = document.documentElement.clientHeight - (player.offsetHeight - $("stage").offsetHeight) -
                   2 * player.offsetTop;
    }
    const room = Math.max(0.1, Math.min((roomWidth - frame) * ratio / width, (roomHeight - frame) * ratio / height));
    const whole = Math.floor(room);
    const scale = whole >= 1 && whole / room >= 0.85 ? whole : room;
    canvas.style.width = Math.floor(scale * width) / ratio + "px";
    canvas.style.height = Math.floor(scale * height) / ratio + "px";
  }

  // "  9.50" in the width of the longest figure, so the seek bar stays put as the time grows.
  const figure = (seconds, wide) => seconds.toFixed(2).padStart(wide, "\u2007");

  function drawPixels() {
    if (!M._page_draw(view.nine ? 1 : 0)) return;
    const width = M._page_width(), height = M._page_height();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      requestAnimationFrame(fit);  // the scale needs the layout: not in this step
    }
    const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, M._page_pixels(), width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  function drawControls() {
    const wide = duration().toFixed(2).length;
    $("clock").textContent = figure(view.t, wide) + " s of " + duration().toFixed(2) + " s";
    const total = grouped(M._page_bytes_total());
    $("bytes").textContent = grouped(M._page_bytes_shown()).padStart(total.length, "\u2007") + " of " + total + " bytes";
    $("seek").max = duration();
    $("seek").value = view.t;
    $("play").textContent = view.playing ? "pause" : "play";
  }

  // An art file's whole piece, below the screen: as wide as the screen's room allows, a whole
  // number of pixels a pixel where that fits.
  function drawPiece() {
    if (!isArt || !M._page_draw_piece(view.nine ? 1 : 0)) return;
    const piece = $("piece");
    const width = M._page_piece_width(), height = M._page_piece_height();
    piece.width = width;
    piece.height = height;
    const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, M._page_piece_pixels(), width * height * 4);
    piece.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
    $("whole").hidden = false;
    fitPiece();
  }
  function fitPiece() {
    if (!isArt) return;
    const piece = $("piece");
    const ratio = window.devicePixelRatio || 1;
    const frame = piece.offsetWidth - piece.clientWidth;
    const room = Math.max(0.1, ($("player").clientWidth - frame) * ratio / piece.width);
    const scale = room >= 1 ? Math.floor(room) : room;
    piece.style.width = Math.floor(scale * piece.width) / ratio + "px";
    piece.style.height = Math.floor(scale * piece.height * (view.aspect ? aspectStretch : 1)) / ratio + "px";
  }

  function draw() {
    if (opening) return;
    drawPixels();
    drawControls();
  }

  // The console's speed a menu choice stands for.
  const speedOf = (choice) =>
    choice === "default" ? defaultSpeed : choice.startsWith("baud=") ? Number(choice.slice(5)) / bitsPerByte : view.cps;

  // The address says what is shown: #t=12.5&baud=9600 (or cps=N), 9px, aspect. The cps is
  // written as it was given, so a link carries the speed exactly.
  function hashOf() {
    const parts = [];
    if (!view.playing) parts.push("t=" + Number(view.t.toFixed(3)));
    if (view.speed !== "default") parts.push(view.speed === "cps" ? "cps=" + String(view.cps) : view.speed);
    if (view.nine) parts.push("9px");
    if (view.aspect) parts.push("aspect");
    return parts.join("&");
  }
  function remember() {
    if (opening) return;  // the address already says it
    try { history.replaceState(null, "", "#" + hashOf()); } catch (e) { /* some file:// pages refuse */ }
  }

  // What an address asks for, each part checked: a moment and a speed only when they are
  // numbers the page can show, a baud only from the menu.
  function readAddress(hash) {
    const asked = new URLSearchParams(hash.length <= kMaxAddress ? hash.replace(/^#/, "") : "");
    const wanted = { any: [...asked.keys()].length > 0, nine: asked.has("9px"), aspect: asked.has("aspect") };
    const t = Number(asked.get("t"));
    if (asked.has("t") && Number.isFinite(t)) wanted.t = Math.max(0, t);
    const baud = Number(asked.get("baud"));
    const cps = Number(asked.get("cps"));
    if (asked.has("baud") && bauds.includes(baud)) wanted.speed = "baud=" + baud;
    else if (asked.has("cps") && cps > 0 && Number.isFinite(cps)) wanted.cps = cps;
    return wanted;
  }

  function seek(t) {
    view.t = Math.min(Math.max(0, t), duration());
    view.wall = performance.now() - view.t * 1000;
    M._page_seek(view.t);
    draw();
  }

  function setPlaying(playing) {
    if (playing && view.t >= duration()) seek(0);
    view.playing = playing;
    view.wall = performance.now() - view.t * 1000;
    if (playing) requestAnimationFrame(tick);
    draw();
    remember();
  }

  function tick(now) {
    if (!view.playing) return;
    // A frame's time can be a little before the moment play was pressed: never step back.
    const t = Math.max(view.t, (now - view.wall) / 1000);
    seek(t);
    if (t >= duration()) {  // the end stays on screen, as in DOS
      setPlaying(false);
      return;
    }
    requestAnimationFrame(tick);
  }

  // A new speed (a menu choice, with the number for "cps"); the console stays at the byte it
  // has reached. A speed at which the run would last beyond counting is refused.
  function setSpeed(choice, cps) {
    const speed = choice === "cps" ? cps : speedOf(choice);
    if (!(speed > 0 && Number.isFinite(speed))) return false;
    const t = M._page_set_speed(speed);
    if (t < 0) return false;
    view.speed = choice;
    if (choice === "cps") view.cps = cps;
    $("speed").value = choice;
    $("cps").value = String(speed);
    seek(t);
    remember();
    return true;
  }

  // The next speed up or down the baud menu, as + and - do in the player.
  function stepSpeed(step) {
    const bits = M._page_speed() * bitsPerByte;
    const slack = bits * 1e-9;
    const next = step > 0 ? bauds.find((b) => b > bits + slack) : [...bauds].reverse().find((b) => b < bits - slack);
    if (next === undefined) status(step > 0 ? "Already the fastest speed on the menu" : "Already the slowest speed on the menu");
    else if (setSpeed("baud=" + next)) status("");
  }

  function setLook(nine, aspect) {
    view.nine = nine;
    view.aspect = aspect;
    $("nine").checked = nine;
    $("aspect").checked = aspect;
    draw();
    if (!opening) {
      fit();
      drawPiece();
    }
    remember();
  }

  function fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if ($("stage").requestFullscreen) $("stage").requestFullscreen();
  }

  const restart = () => { seek(0); setPlaying(true); };
  const step = (seconds) => { seek(view.t + seconds); remember(); };
  const toEnd = () => { seek(duration()); setPlaying(false); };
  const toggleKeys = () => { $("keys").hidden = !$("keys").hidden; };

  // The keys of the terminal player, and f for full screen.
  const keys = new Map([
    [" ", () => setPlaying(!view.playing)],
    ["Home", restart],
    ["r", restart],
    ["End", toEnd],
    ["Enter", toEnd],
    ["ArrowLeft", () => step(-skipSeconds)],
    ["ArrowRight", () => step(skipSeconds)],
    ["+", () => stepSpeed(1)],
    ["=", () => stepSpeed(1)],  // + without shift on most keyboards
    ["-", () => stepSpeed(-1)],
    ["?", toggleKeys],
    ["f", fullScreen],
  ]);
  function onKey(e) {
    const tag = e.target.tagName;
    if (tag === "INPUT" || tag === "SELECT" || e.ctrlKey || e.altKey || e.metaKey) return;
    if (tag === "BUTTON" && (e.key === " " || e.key === "Enter")) return;  // the button's own
    if (!keys.has(e.key)) return;
    keys.get(e.key)();
    e.preventDefault();
  }

  // On a touch screen: a tap on the screen plays or pauses, a swipe steps back or on.
  function listenToTouch() {
    let start = null;
    canvas.addEventListener("pointerdown", (e) => { start = { x: e.clientX, y: e.clientY }; });
    canvas.addEventListener("pointercancel", () => { start = null; });
    canvas.addEventListener("pointerup", (e) => {
      if (!start) return;
      const dx = e.clientX - start.x, dy = e.clientY - start.y;
      start = null;
      if (Math.abs(dx) >= kSwipePixels && Math.abs(dx) > Math.abs(dy)) step(dx > 0 ? skipSeconds : -skipSeconds);
      else if (Math.hypot(dx, dy) < kSwipePixels) setPlaying(!view.playing);
    });
  }

  // A clicked button gives the focus back, so that space then plays or pauses, not clicks it again.
  const button = (id, action) => { $(id).onclick = (e) => { e.currentTarget.blur(); action(); }; };

  function listen() {
    button("play", () => setPlaying(!view.playing));
    button("restart", restart);
    button("full", fullScreen);
    button("help", toggleKeys);
    $("seek").oninput = () => seek(Number($("seek").value));
    $("seek").onchange = remember;
    $("speed").onchange = () => { if (!setSpeed($("speed").value, view.cps)) $("speed").value = view.speed; };
    $("cps").onchange = () => { if (!setSpeed("cps", Number($("cps").value))) $("cps").value = String(M._page_speed()); };
    $("nine").onchange = () => setLook($("nine").checked, view.aspect);
    $("aspect").onchange = () => setLook(view.nine, $("aspect").checked);
    window.addEventListener("resize", () => { fit(); fitPiece(); });
    document.addEventListener("fullscreenchange", fit);
    document.addEventListener("keydown", onKey);
    window.addEventListener("hashchange", () => followAddress(readAddress(location.hash)));
    listenToTouch();
  }

  // The speed the page was written at, as its menu choice.
  function recordedSpeed() {
    const recorded = M._page_speed();
    const baud = bauds.find((b) => b / bitsPerByte === recorded);
    return recorded === defaultSpeed ? ["default"] : baud !== undefined ? ["baud=" + baud] : ["cps", recorded];
  }

  // Shows what an address asks for: a moment opens paused there.
  function followAddress(wanted) {
    if (wanted.speed) setSpeed(wanted.speed);
    else if (wanted.cps !== undefined) setSpeed("cps", wanted.cps);
    if (wanted.any) setLook(wanted.nine, wanted.aspect);
    if (wanted.t !== undefined) {
      if (view.playing) setPlaying(false);
      seek(wanted.t);
      remember();
    }
  }

  // Open as the address says; with no moment in it the run plays from the start.
  function open() {
    buildSpeedMenu();
    showCredits();
    const exe = prepareSaveLink();
    const wanted = readAddress(location.hash);
    setSpeed(...recordedSpeed());
    if (!wanted.any) {
      const look = M._page_opening_look();
      setLook((look & 1) !== 0, (look & 2) !== 0);
    }
    followAddress(wanted);
    opening = false;
    seek(view.t);
    fit();
    drawPiece();
    listen();
    if (wanted.t === undefined) setPlaying(true);
    return exe;
  }

  const exe = open();
  for (const e of document.querySelectorAll("[data-skip]")) e.textContent = String(skipSeconds);
  // What a page that embeds this script for its own checks may drive (nothing here listens).
  const player = {
    canvas, piece: $("piece"), seek, exe, hashOf, press: (key) => onKey({ key, target: document.body, preventDefault() {} }),
    state: () => ({ t: view.t, playing: view.playing, bytes: M._page_bytes_shown(), duration: duration() }),
    pause: () => setPlaying(false), fit,
  };
  document.documentElement.dataset.ready = "1";
  document.dispatchEvent(new CustomEvent("ansintro-ready", { detail: player }));
})();
