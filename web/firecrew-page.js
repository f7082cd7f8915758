// The page around the game: the loading line, the start page, the message
// when the browser cannot draw the game, and the window.firecrew hook that
// tells scripts (and tests) what the game is doing. The game's module calls
// window.firecrewPage as things happen.
(function () {
  "use strict";

  var kFrameTimesKept = 600;
  var statusLine = document.getElementById("status");
  var startPage = document.getElementById("start-page");

  var state = {
    scene: "start",
    frames: 0,
    firstFrameMs: null,
    frameTimes: [],
    summaryText: null,
  };

  function say(text) {
    statusLine.textContent = text;
    statusLine.hidden = text === "";
  }

  function fail(text) {
    statusLine.classList.add("failed");
    say(text);
    startPage.hidden = true;
  }

  var resolveReady;
  window.firecrew = {
    ready: new Promise(function (resolve) {
      resolveReady = resolve;
    }),
    scene: function () {
      return state.scene;
    },
    frames: function () {
      return state.frames;
    },
    firstFrameMs: function () {
      return state.firstFrameMs;
    },
    frameTimes: function () {
      return state.frameTimes.slice();
    },
    summary: function () {
      if (state.scene === "start" || typeof Module._firecrew_summary !== "function") return null;
      state.summaryText = null;
      Module._firecrew_summary();
      return state.summaryText === null ? null : JSON.parse(state.summaryText);
    },
  };

  window.firecrewPage = {
    ready: function () {
      resolveReady();
    },
    showStart: function () {
      say("");
      startPage.hidden = false;
    },
    sceneStarted: function (scene) {
      state.scene = scene;
      state.frames = 0;
      state.firstFrameMs = null;
      state.frameTimes = [];
      startPage.hidden = true;
      say("");
    },
    frameDrawn: function (frameMs, nowMs) {
      if (state.firstFrameMs === null) state.firstFrameMs = nowMs;
      state.frames += 1;
      state.frameTimes.push(frameMs);
      if (state.frameTimes.length > kFrameTimesKept) state.frameTimes.shift();
    },
    summary: function (text) {
      state.summaryText = text;
    },
    failed: function (text) {
      fail(text);
    },
  };

  function play(scene) {
    // Inside the tap: the game opens its sound here, which browsers allow.
    if (typeof Module._firecrew_play === "function") Module._firecrew_play(scene);
  }
  document.getElementById("play-firefighting").addEventListener("click", function () {
    play(1);
  });
  document.getElementById("play-vacuum").addEventListener("click", function () {
    play(2);
  });
  // The right mouse button is the game's; no menu over the canvas.
  document.getElementById("canvas").addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  var hasWebGl2 = !!document.createElement("canvas").getContext("webgl2");

  window.Module = {
    canvas: document.getElementById("canvas"),
    // Without WebGL 2 the module is not started at all.
    noInitialRun: !hasWebGl2,
    print: function (text) {
      console.log(text);
    },
    // The game's log goes to standard error whatever the level, each line
    // opening with a terminal's erase-line code; its info lines are not
    // errors.
    printErr: function (text) {
      var line = text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, "").replace(/^\r+/, "");
      if (/^\[info\] /.test(line)) {
        console.log(line);
      } else {
        console.error(line);
      }
    },
    setStatus: function (text) {
      if (!statusLine.classList.contains("failed") && state.scene === "start" && startPage.hidden) {
        say(text ? "Loading… " + text.replace(/^Downloading data\.\.\. /, "") : "");
      }
    },
    onAbort: function (what) {
      fail("The game stopped: " + what);
    },
  };

  if (!hasWebGl2) {
    fail("This browser cannot draw the game: it has no WebGL 2. Try a recent Chrome, Firefox or Safari.");
  }
})();
