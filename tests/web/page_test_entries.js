// The page's test entries. Only the browser tests' copy of a page holds this script (put first
// in its one script element, tests/web/browser.cpp): a page that `render` writes has none.
// ?do=a,b,c runs those steps once the page is ready and writes what they read into
// a "dump" pre element, one line each, for --dump-dom:
//   hash:H    sets the address to #H and waits for the page to follow it
//   key:K     presses key K            seek:T   shows the moment T
//   png       the canvas's pixels       state    the time, playing or paused, the address
//   time      the moment shown, every digit
//   piece     an art file's whole piece, as a png line
//   tap       a touch on the screen      swipe:DX  a touch drawn DX pixels across it
//   panel     whether the keys panel is shown
//   exe       the save link's bytes     bytes    how many bytes the console has taken in
//   layout    where the screen and every control stand, and the window's size
//   bench:N   times N frames through the run (N at most 100000)
// The state the page opened in comes first ("opened"); then the page is paused, so that the
// clock moves only as the steps say. "violations" (what the
// Content-Security-Policy refused) ends the dump.
"use strict";
(() => {
  const kMaxSteps = 1000;
  const kMaxBenchFrames = 100000;
  const scriptStart = performance.now();
  const violations = [];
  document.addEventListener("securitypolicyviolation", (e) => violations.push(e.violatedDirective));

  const dump = document.createElement("pre");
  dump.id = "dump";
  const write = (line) => { dump.textContent += line + "\n"; };

  function base64Of(bytes) {
    let binary = "";
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary);
  }

  function stateOf(player) {
    const s = player.state();
    return s.t.toFixed(2) + (s.playing ? " playing #" : " paused #") + player.hashOf();
  }

  // The boxes of the screen and of every control, and whether the page scrolls sideways.
  function layout() {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { id: e.id || e.tagName, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const controls = [...document.querySelectorAll("#player button, #player input, #player select")];
    return JSON.stringify({
      width: document.documentElement.clientWidth, height: document.documentElement.clientHeight,
      scrollWidth: document.documentElement.scrollWidth, screen: box(document.getElementById("screen")),
      controls: controls.map(box),
    });
  }

  function bench(player, frames) {
    const duration = player.state().duration;
    let worst = 0;
    const start = performance.now();
    for (let i = 0; i < frames; i++) {
      const before = performance.now();
      player.seek(duration * i / frames);
      worst = Math.max(worst, performance.now() - before);
    }
    const mean = (performance.now() - start) / frames;
    write("frame-ms " + mean.toFixed(3) + " worst-ms " + worst.toFixed(3));
  }

  function touch(canvas, dx) {
    const r = canvas.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    const at = (type, clientX) => new PointerEvent(type, { pointerType: "touch", clientX, clientY: y, bubbles: true });
    canvas.dispatchEvent(at("pointerdown", x));
    canvas.dispatchEvent(at("pointerup", x + dx));
  }

  const followed = () => new Promise((resolve) => window.addEventListener("hashchange", resolve, { once: true }));

  async function run(player, steps) {
    for (const step of steps) {
      const colon = step.indexOf(":");
      const name = colon < 0 ? step : step.slice(0, colon), value = colon < 0 ? "" : step.slice(colon + 1);
      if (name === "hash") {
        const done = followed();
        location.hash = "#" + value;
        await done;
      } else if (name === "key") player.press(value);
      else if (name === "seek") player.seek(Number(value));
      else if (name === "tap" || name === "swipe") touch(player.canvas, name === "tap" ? 0 : Number(value));
      else if (name === "png") write("png " + player.canvas.toDataURL("image/png"));
      else if (name === "piece") write("png " + player.piece.toDataURL("image/png"));
      else if (name === "state") write("state " + stateOf(player));
      else if (name === "time") write("time " + String(player.state().t));
      else if (name === "bytes") write("bytes " + player.state().bytes);
      else if (name === "panel") write("panel " + (document.getElementById("keys").hidden ? "hidden" : "shown"));
      else if (name === "layout") {
        player.fit();
        await new Promise((resolve) => setTimeout(resolve, 50));
        write("layout " + layout());
      }
      else if (name === "exe") write("exe " + document.getElementById("save").download + " " +
                                     base64Of(new Uint8Array(await (await player.exe).arrayBuffer())));
      else if (name === "bench") bench(player, Math.min(kMaxBenchFrames, Math.max(1, Number(value) || 1)));
      else write("error unknown step " + name);
    }
  }

  document.addEventListener("ansintro-ready", async (e) => {
    const player = e.detail;
    document.documentElement.dataset.readyMs = performance.now().toFixed(1);
    document.documentElement.dataset.scriptMs = (performance.now() - scriptStart).toFixed(1);
    document.body.append(dump);
    write("opened " + stateOf(player));
    player.pause();
    const asked = new URLSearchParams(location.search).get("do");
    await run(player, asked ? asked.split(",").slice(0, kMaxSteps) : []);
    write("violations " + violations.length + " " + violations.join(" "));
    document.documentElement.dataset.tested = "1";
    // In a frame (a window narrower than the browser allows its own), the framing page shows the dump.
    if (window.parent !== window) window.parent.postMessage(dump.textContent, "*");
  });
})();
