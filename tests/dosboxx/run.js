// run.js WORK: one DOSBox-X start (the WebAssembly build of the npm package
// "emulators", installed beside this file's package.json in the build
// folder, found through NODE_PATH).  WORK/dosbox.conf is its set-up, the
// files of WORK/c are its drive, and WORK/steps, when present, says what
// to do once it runs, a step a line:
//   wait NAME       until the file NAME is there (its [autoexec] or a
//                   command writes it)
//   keys KEY...     press the keys at the prompt, one command's worth:
//                   F1..F10, SF1..SF10, CF1..CF10, AF1..AF10 (Shift, Ctrl,
//                   Alt), or ENTER
// Then every file of its drive comes back into WORK/c.  Status 1, with a
// line that says why, when a wait runs out or the start fails.
//
// The emulator's own start-up now and then dies in a WebAssembly trap,
// before its shell has run a line of the [autoexec]: such a start is made
// again, at most START_TRIES times in all.  A trap once the [autoexec] has
// begun fails the run, as any other fault does.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");

const START_TRIES = 3;
const BEGUN = "run.js: the [autoexec] has begun";

const WAIT_MS = 30000;
const POLL_MS = 100;
const SETTLE_MS = 300;  // the shell's way from a command's end back to its prompt

// The emulator's key codes.
const F1_CODE = 290;
const MODIFIERS = {S: 340, C: 341, A: 342};
const ENTER_CODE = 257;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function keyOf(name) {
  if (name === "ENTER") return {code: ENTER_CODE};
  const m = /^([SCA]?)F([1-9]|10)$/.exec(name);
  if (!m) throw new Error("unknown key " + name);
  return {modifier: MODIFIERS[m[1]], code: F1_CODE + Number(m[2]) - 1};
}

async function press(ci, name) {
  const key = keyOf(name);
  if (key.modifier) ci.sendKeyEvent(key.modifier, true);
  await sleep(50);
  ci.sendKeyEvent(key.code, true);
  await sleep(50);
  ci.sendKeyEvent(key.code, false);
  if (key.modifier) ci.sendKeyEvent(key.modifier, false);
  await sleep(50);
}

// Looked up in the tree: the emulator reads a file out only once.
async function exists(ci, name) {
  const tree = await ci.fsTree();
  return (tree.nodes || []).some((node) => node.name === name);
}

async function waitFor(ci, name) {
  for (let waited = 0; waited < WAIT_MS; waited += POLL_MS) {
    if (await exists(ci, name)) return sleep(SETTLE_MS);
    await sleep(POLL_MS);
  }
  throw new Error("no " + name + " after " + WAIT_MS / 1000 + " s");
}

function driveFiles(dir) {
  return fs.readdirSync(dir).map((name) => ({path: name, contents: new Uint8Array(fs.readFileSync(path.join(dir, name)))}));
}

async function bringBack(ci, node, dir, prefix) {
  for (const child of node.nodes || []) {
    if (child.name === ".jsdos") continue;
    const name = prefix + child.name;
    if (child.nodes) {
      fs.mkdirSync(path.join(dir, name), {recursive: true});
      await bringBack(ci, child, dir, name + "/");
    } else {
      fs.writeFileSync(path.join(dir, name), await ci.fsReadFile(name));
    }
  }
}

// The shell echoes each line it runs: the first of the [autoexec] shows
// that the start-up is through.
function watchForBegin(ci, conf) {
  const first = conf.split("[autoexec]")[1].trim().split("\n")[0].trim();
  let begun = false;
  ci.events().onStdout((text) => {
    if (!begun && text.includes(">" + first)) {
      begun = true;
      console.log(BEGUN);
    }
  });
}

async function runOnce(work) {
  require("emulators");
  const emulators = global.emulators;
  emulators.pathPrefix = path.dirname(require.resolve("emulators")) + "/";
  const drive = path.join(work, "c");
  const conf = fs.readFileSync(path.join(work, "dosbox.conf"), "latin1");
  const stepsFile = path.join(work, "steps");
  const steps = fs.existsSync(stepsFile) ? fs.readFileSync(stepsFile, "latin1").split("\n").filter((l) => l) : [];
  const ci = await emulators.dosboxXNode([...driveFiles(drive), conf]);
  watchForBegin(ci, conf);
  try {
    for (const step of steps) {
      const [verb, ...args] = step.trim().split(/\s+/);
      if (verb === "wait") await waitFor(ci, args[0]);
      else if (verb === "keys") for (const key of args) await press(ci, key);
      else throw new Error("unknown step " + step);
    }
  } finally {
    await bringBack(ci, await ci.fsTree(), drive, "");
    await ci.exit();
  }
}

// Each start in a Node of its own, so that a trap ends that start alone.
function run(work) {
  for (let start = 1; start <= START_TRIES; start++) {
    const once = childProcess.spawnSync(process.execPath, [__filename, "--once", work], {encoding: "latin1"});
    process.stdout.write(once.stdout);
    process.stderr.write(once.stderr);
    if (once.status === 0) return 0;
    if (once.stdout.includes(BEGUN) || !once.stderr.includes("RuntimeError")) return 1;
    console.error("run.js: start " + start + " trapped before its [autoexec] began");
  }
  return 1;
}

if (process.argv[2] === "--once") {
  runOnce(process.argv[3]).then(
      () => process.exit(0),
      (e) => {
        console.error("run.js: " + e.message);
        process.exit(1);
      });
} else {
  process.exit(run(process.argv[2]));
}
