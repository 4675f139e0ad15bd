// The page's own script: hands the run to the WebAssembly module (AnsintroPage, above it in the
// same script element), keeps the clock, and copies the module's pixels to the canvas.
// Everything up to the first picture happens in one synchronous step, so the page is ready when
// it has loaded. Everything the run holds reaches the page through the module and textContent,
// never as markup.
"use strict";
(async () => {
  const scriptStart = performance.now();
  const RUN = "@ANSINTRO_RUN@";  // base64 of the block of web/page_data.h, in zlib's format
  const $ = (id) => document.getElementById(id);
  const status = (text) => { $("status").textContent = text; };
  const query = new URLSearchParams(location.search);
  const violations = [];  // what the Content-Security-Policy refused, for the test entry
  document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));

  let M;
  try {
    M = AnsintroPage();
    const at = M._page_input(RUN.length);  // base64 is ASCII: one byte a character
    new TextEncoder().encodeInto(RUN, M.HEAPU8.subarray(at, at + RUN.length));  // after the call: memory may grow
    if (!M._page_open()) throw new Error("the run data in this page is damaged");
  } catch (e) {
    status("This page cannot play here: " + e.message + ". It needs a browser with WebAssembly.");
    return;
  }

  const textAt = (ptr) => {
    const heap = M.HEAPU8;
    let end = ptr;
    while (heap[end] !== 0) end++;
    return new TextDecoder().decode(heap.subarray(ptr, end));
  };
  // 60123 -> "60,123", the same in every locale.
  const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ",");

  // The console-speed menu: the period default, the --baud list, or any --cps.
  const bitsPerByte = M._page_bits_per_byte();
  const defaultSpeed = M._page_default_speed();
  const speedMenu = $("speed");
  const addChoice = (value, label) => {
    const option = document.createElement("option");
    option.value = value;
    option.textContent = label;
    speedMenu.append(option);
  };
  addChoice("default", "default (" + grouped(defaultSpeed) + " cps, a 386SX-class PC)");
  const bauds = [];
  for (let i = 0; i < M._page_baud_count(); i++) {
    bauds.push(M._page_baud(i));
    addChoice("baud=" + bauds[i], "--baud " + bauds[i]);
  }
  addChoice("cps", "--cps");

  // The credits of the pictures, and the program itself.
  const fields = ["title", "author", "group"];
  const kinds = ["logo", "board"];
  for (let i = 0; i < M._page_credit_count(); i++) {
    const dt = document.createElement("dt");
    const dd = document.createElement("dd");
    dt.textContent = (kinds[i] || "picture") + ": " + (textAt(M._page_credit(i, 0)) || "untitled");
    const by = [1, 2].map((f) => textAt(M._page_credit(i, f))).filter((s) => s !== "");
    dd.textContent = by.length ? "by " + by.join(" / ") : "";
    $("credits").append(dt, dd);
  }
  const exeName = textAt(M._page_exe_name());
  $("name").textContent = exeName;
  document.title = exeName + (M._page_credit_count() ? " · " + textAt(M._page_credit(0, 0)) : "");
  $("save").textContent = "save " + exeName;
  $("save").download = exeName;
  // The link's file is made once the first picture is up: it is not needed before.
  const exe = new Promise((resolve) => setTimeout(() => {
    const blob = new Blob([M.HEAPU8.slice(M._page_exe(), M._page_exe() + M._page_exe_size())],
                          { type: "application/octet-stream" });
    $("save").href = URL.createObjectURL(blob);
    resolve(blob);
  }, 0));

  const canvas = $("screen");
  const context = canvas.getContext("2d");
  const aspectStretch = M._page_aspect_stretch();
  const view = { t: 0, playing: false, wall: 0, nine: false, aspect: false, speed: "default" };

  const duration = () => M._page_duration();
  const speedOf = (choice) =>
    choice === "default" ? defaultSpeed :
    choice.startsWith("baud=") ? Number(choice.slice(5)) / bitsPerByte : Number($("cps").value);

  // Crisp integer scaling in device pixels; CSS does the 4:3 stretch.
  const fit = () => {
    const stage = $("stage");
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.width, height = canvas.height * (view.aspect ? aspectStretch : 1);
    const room = Math.min(stage.clientWidth * ratio / width, Math.max(stage.clientHeight, 200) * ratio / height);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = (scale * width / ratio) + "px";
    canvas.style.height = (scale * height / ratio) + "px";
  };

  // While the page opens, settings are gathered and the picture drawn once at the end.
  let opening = true;
  const draw = () => {
    if (opening) return;
    if (M._page_draw(view.nine ? 1 : 0)) {
      const width = M._page_width(), height = M._page_height();
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        requestAnimationFrame(fit);  // the scale needs the layout: not in this step
      }
      const pixels = new Uint8ClampedArray(M.HEAPU8.buffer, M._page_pixels(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    $("clock").textContent = view.t.toFixed(2) + " s of " + duration().toFixed(2) + " s";
    $("bytes").textContent = grouped(M._page_bytes_shown()) + " of " + grouped(M._page_bytes_total()) + " bytes";
    $("seek").max = duration();
    $("seek").value = view.t;
    $("play").textContent = view.playing ? "pause" : "play";
  };

  // The address says what is shown: #t=12.5&baud=9600 (or cps=N), 9px, aspect.
  const hashOf = () => {
    const parts = [];
    if (!view.playing) parts.push("t=" + Number(view.t.toFixed(3)));
    if (view.speed !== "default") parts.push(view.speed === "cps" ? "cps=" + speedOf("cps") : view.speed);
    if (view.nine) parts.push("9px");
    if (view.aspect) parts.push("aspect");
    return parts.join("&");
  };
  const remember = () => {
    if (opening) return;  // the address already says it
    try { history.replaceState(null, "", "#" + hashOf()); } catch (e) { /* some file:// pages refuse */ }
  };

  const seek = (t) => {
    view.t = Math.min(Math.max(0, t), duration());
    view.wall = performance.now() - view.t * 1000;
    M._page_seek(view.t);
    draw();
  };
  const setPlaying = (playing) => {
    if (playing && view.t >= duration()) seek(0);
    view.playing = playing;
    view.wall = performance.now() - view.t * 1000;
    if (playing) requestAnimationFrame(tick);
    draw();
    remember();
  };
  const tick = (now) => {
    if (!view.playing) return;
    // A frame's time can be a little before the moment play was pressed: never step back.
    const t = Math.max(view.t, (now - view.wall) / 1000);
    seek(t);
    if (t >= duration()) {  // the end stays on screen, as in DOS
      setPlaying(false);
      return;
    }
    requestAnimationFrame(tick);
  };
  const setSpeed = (choice, cps) => {
    if (choice === "cps" && cps !== undefined) $("cps").value = cps;
    const speed = speedOf(choice);
    if (!(speed > 0 && Number.isFinite(speed))) return;
    view.speed = choice;
    speedMenu.value = choice;
    $("cps").value = Number(speed.toFixed(3));
    const t = view.t;
    M._page_set_speed(speed);
    seek(t);
    remember();
  };
  const setLook = (nine, aspect) => {
    view.nine = nine;
    view.aspect = aspect;
    $("nine").checked = nine;
    $("aspect").checked = aspect;
    draw();
    if (!opening) fit();
    remember();
  };
  const fullScreen = () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if ($("stage").requestFullscreen) $("stage").requestFullscreen();
  };

  const restart = () => { seek(0); setPlaying(true); };
  // A clicked button gives the focus back, so that space then plays or pauses, not clicks it again.
  $("play").onclick = (e) => { e.currentTarget.blur(); setPlaying(!view.playing); };
  $("restart").onclick = (e) => { e.currentTarget.blur(); restart(); };
  $("seek").oninput = () => seek(Number($("seek").value));
  $("seek").onchange = remember;
  speedMenu.onchange = () => setSpeed(speedMenu.value);
  $("cps").onchange = () => setSpeed("cps", $("cps").value);
  $("nine").onchange = () => setLook($("nine").checked, view.aspect);
  $("aspect").onchange = () => setLook(view.nine, $("aspect").checked);
  $("full").onclick = (e) => { e.currentTarget.blur(); fullScreen(); };
  window.onresize = fit;
  document.onfullscreenchange = fit;
  const keys = new Map([
    [" ", () => setPlaying(!view.playing)],
    ["Home", restart],
    ["r", restart],
    ["f", fullScreen],
    ["ArrowLeft", () => { seek(view.t - 1); remember(); }],
    ["ArrowRight", () => { seek(view.t + 1); remember(); }],
  ]);
  document.onkeydown = (e) => {
    if (e.target.tagName === "INPUT" || e.target.tagName === "SELECT" || e.ctrlKey || e.altKey || e.metaKey) return;
    if (keys.has(e.key)) {
      keys.get(e.key)();
      e.preventDefault();
    }
  };

  // Open as the address says: a moment opens paused there; no moment plays from the start.
  const asked = new URLSearchParams(location.hash.slice(1));
  const recorded = M._page_speed();
  const recordedBaud = bauds.find((b) => b / bitsPerByte === recorded);
  if (asked.has("baud") && bauds.includes(Number(asked.get("baud")))) setSpeed("baud=" + Number(asked.get("baud")));
  else if (asked.has("cps") && Number(asked.get("cps")) > 0) setSpeed("cps", Number(asked.get("cps")));
  else if (recorded === defaultSpeed) setSpeed("default");
  else if (recordedBaud !== undefined) setSpeed("baud=" + recordedBaud);
  else setSpeed("cps", recorded);
  const openingLook = M._page_opening_look();
  if ([...asked.keys()].length) setLook(asked.has("9px"), asked.has("aspect"));
  else setLook((openingLook & 1) !== 0, (openingLook & 2) !== 0);
  const openAt = Number(asked.get("t"));
  opening = false;
  seek(asked.has("t") && Number.isFinite(openAt) ? openAt : 0);
  requestAnimationFrame(fit);
  // From the start of loading, and from the start of this script, to the first picture.
  document.documentElement.dataset.readyMs = performance.now().toFixed(1);
  document.documentElement.dataset.scriptMs = (performance.now() - scriptStart).toFixed(1);

  // Test entries, read back with --dump-dom: ?keys=a,b presses those keys; ?seek=a,b,c moves
  // through those moments; ?dump writes the canvas's pixels (after each of those moments, or
  // once), the bytes the save link holds, what the policy refused and the player's state;
  // ?bench=N times N frames through the run.
  if (query.has("keys")) {
    for (const key of query.get("keys").split(",")) document.dispatchEvent(new KeyboardEvent("keydown", { key }));
  }
  const dumpPicture = () => { $("dump").textContent += "png " + canvas.toDataURL("image/png") + "\n"; };
  if (query.has("seek")) {
    for (const t of query.get("seek").split(",")) {
      seek(Number(t));
      if (query.has("dump")) dumpPicture();
    }
  } else if (query.has("dump")) {
    dumpPicture();
  }
  if (query.has("bench")) {
    // Forward through the run as playing goes, each moment a new picture.
    const frames = Math.max(1, Number(query.get("bench")) || 1);
    let worst = 0;
    const start = performance.now();
    for (let i = 0; i < frames; i++) {
      const before = performance.now();
      seek(duration() * i / frames);
      worst = Math.max(worst, performance.now() - before);
    }
    const mean = (performance.now() - start) / frames;
    $("dump").textContent += "frame-ms " + mean.toFixed(3) + " worst-ms " + worst.toFixed(3) + "\n";
  }
  if (query.has("dump")) {
    const bytes = new Uint8Array(await (await exe).arrayBuffer());
    let binary = "";
    for (const b of bytes) binary += String.fromCharCode(b);
    $("dump").textContent += "exe " + $("save").download + " " +
        btoa(binary) + "\nbytes " + M._page_bytes_shown() + "\nviolations " + violations.length + " " +
        violations.join(" ") + "\nstate " + view.t.toFixed(2) + (view.playing ? " playing #" : " paused #") +
        hashOf() + "\n";
  }
  if (!asked.has("t") && !query.has("dump") && !query.has("bench")) setPlaying(true);
  document.documentElement.dataset.ready = "1";
})();
