// Runs every browser-build test in one process: the server's own tests,
// the page played on a phone-sized headless Chromium, and the measurements,
// which are printed at the end.
import './static_server.test.mjs';
import './serve_web_command.test.mjs';
import './console_problems.test.mjs';
import './flame_pixels.test.mjs';
import './page.test.mjs';
import './measurements.test.mjs';
