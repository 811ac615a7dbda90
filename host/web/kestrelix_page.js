// The web page's side of kestrelix: the canvas, the keys, the toolbar, the tape
// and printer panels and the browser's storage. Joined to the end of the
// emscripten output, so the site carries one script. The machine itself is the
// C++ core (host/web/web_machine.cpp); everything here only moves bytes and
// pictures between it and the page.
'use strict';

const kx = {frameSerial: -1, warningSerial: 0, tapeSerial: -1};
const FOLDER = '/kestrelix/';
const TAPE_FILE = FOLDER + 'tape.k7';
const PRINTER_FILE = FOLDER + 'kestrelix-printer.txt';
const DATABASE = 'kestrelix';
const STORE = 'files';

// Virtual-key numbers of the keys that have no character, as the key table knows them.
const VIRTUAL_KEYS = {
  Enter: 0x0D, Backspace: 0x08, Escape: 0x1B, ArrowLeft: 0x25, ArrowUp: 0x26,
  ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2D, Delete: 0x2E, Home: 0x24,
};
const MODIFIER_SHIFT = 1;
const MODIFIER_RIGHT_CTRL = 2;
const MODIFIER_LEFT_CTRL = 4;

// --- the browser's storage ------------------------------------------------------

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function storeGet(key) {
  const db = await kx.db;
  return new Promise((resolve, reject) => {
    const request = db.transaction(STORE).objectStore(STORE).get(key);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function storePut(key, value) {
  const db = await kx.db;
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(STORE, 'readwrite');
    transaction.objectStore(STORE).put(value, key);
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
  });
}

// --- texts --------------------------------------------------------------------

// A menu text of the message table as a button shows it: no mnemonic, no
// shortcut column, no trailing dots.
function pageText(id) {
  const text = Module.ccall('kx_page_text', 'string', ['number'], [id]);
  return text.replace(/&/g, '').split(/\s{2,}|\t/)[0].replace(/\.\.\.$/, '').trim();
}

function showTexts() {
  for (const element of document.querySelectorAll('[data-text]')) {
    const id = kx.textIds[element.dataset.text];
    if (id !== undefined) element.textContent = pageText(id);
  }
  document.getElementById('language').textContent = kx.language === 0 ? 'English' : 'Français';
  document.documentElement.lang = kx.language === 0 ? 'fr' : 'en';
  showCatalogue();
}

function say(text) {
  document.getElementById('status').textContent = text;
}

// --- the screen ------------------------------------------------------------------

function fitScreen() {
  const canvas = kx.canvas;
  const room = Math.min(window.innerWidth - 40, (window.innerHeight - 120) * 560 / 432);
  const scale = Math.max(1, Math.floor(room / 560));
  canvas.style.width = 560 * scale + 'px';
  canvas.style.height = 432 * scale + 'px';
}

function drawScreen() {
  const width = kx.frameWidth;
  const height = kx.frameHeight;
  const pixels = new Uint32Array(HEAPU8.buffer, kx.framePixels, width * height);
  const out = kx.image.data;
  // Each emulated row twice, as the machine's screen shows it at its 432 lines.
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const pixel = pixels[y * width + x];
      const i = ((2 * y) * width + x) * 4;
      const j = i + width * 4;
      out[i] = out[j] = (pixel >> 16) & 0xFF;
      out[i + 1] = out[j + 1] = (pixel >> 8) & 0xFF;
      out[i + 2] = out[j + 2] = pixel & 0xFF;
      out[i + 3] = out[j + 3] = 0xFF;
    }
  }
  kx.context.putImageData(kx.image, 0, 0);
}

function frame(now) {
  Module._kx_run();
  const serial = Module._kx_frame_serial();
  if (serial !== kx.frameSerial) {
    kx.frameSerial = serial;
    drawScreen();
  }
  const warning = Module._kx_warning_serial();
  if (warning !== kx.warningSerial) {
    kx.warningSerial = warning;
    say(Module.ccall('kx_last_warning', 'string', [], []));
  }
  if (Module._kx_tape_serial() !== kx.tapeSerial) {
    kx.tapeSerial = Module._kx_tape_serial();
    showCatalogue();
  }
  followFiles(now);
  requestAnimationFrame(frame);
}

// The tape and the printer are files of the core; once a second the page keeps
// what changed: the tape in the browser's storage, the printer in its panel.
function followFiles(now) {
  if (kx.lastFollow !== undefined && now - kx.lastFollow < 1000) return;
  kx.lastFollow = now;
  // A recording that has stopped growing goes to the tape's file.
  const length = Module._kx_tape_length();
  if (Module._kx_tape_modified() && length === kx.tapeLength) Module._kx_tape_save();
  if (length !== kx.tapeLength) showCatalogue();
  kx.tapeLength = length;
  const tapeTime = fileTime(TAPE_FILE);
  if (tapeTime !== kx.tapeTime) {
    kx.tapeTime = tapeTime;
    if (tapeTime !== 0) storePut('tape', {name: kx.tapeName, bytes: FS.readFile(TAPE_FILE)});
    showCatalogue();
  }
  const printerTime = fileTime(PRINTER_FILE);
  if (printerTime !== kx.printerTime) {
    kx.printerTime = printerTime;
    const panel = document.getElementById('printer');
    panel.textContent = printerTime === 0 ? '' : FS.readFile(PRINTER_FILE, {encoding: 'utf8'});
    panel.scrollTop = panel.scrollHeight;
  }
}

function fileTime(path) {
  try {
    const stat = FS.stat(path);
    return stat.mtime.getTime() * 1000 + stat.size;
  } catch (error) {
    return 0;
  }
}

// --- keys ----------------------------------------------------------------------

function modifierIndex(event) {
  let index = event.shiftKey ? MODIFIER_SHIFT : 0;
  if (event.ctrlKey) index += event.code === 'ControlRight' ? MODIFIER_RIGHT_CTRL : MODIFIER_LEFT_CTRL;
  return index;
}

function keyDown(event) {
  if (event.key === 'Tab') {
    Module._kx_set_warp(1);
    event.preventDefault();
    return;
  }
  // Ctrl+Shift+V is the browser's paste; Ctrl+Shift+C copies the screen.
  if (event.ctrlKey && event.shiftKey && (event.key === 'V' || event.key === 'v')) return;
  if (event.ctrlKey && event.shiftKey && (event.key === 'C' || event.key === 'c')) {
    copyScreen();
    event.preventDefault();
    return;
  }
  if (event.altKey && !event.ctrlKey) return;
  if (event.key === 'Dead' || event.isComposing) return;
  const repeat = event.repeat ? 1 : 0;
  if (event.key.length === 1 && !(event.ctrlKey && !event.altKey)) {
    Module._kx_key_character(event.key.codePointAt(0), repeat);
  } else if (event.key in VIRTUAL_KEYS) {
    Module._kx_key_virtual(VIRTUAL_KEYS[event.key], modifierIndex(event), repeat);
  } else if (event.ctrlKey && /^Key[A-Z]$/.test(event.code)) {
    Module._kx_key_virtual(event.code.charCodeAt(3), modifierIndex(event), repeat);
  } else {
    return;
  }
  event.preventDefault();
}

function keyUp(event) {
  if (event.key === 'Tab') Module._kx_set_warp(document.getElementById('warp').checked ? 1 : 0);
}

function typeText(text) {
  Module.ccall('kx_type_text', null, ['string'], [text]);
}

async function copyScreen() {
  const text = Module.ccall('kx_screen_text', 'string', [], []);
  kx.copiedText = text;
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    // Without the clipboard's permission the text stays readable through kx.copiedText.
  }
}

// --- the tape ---------------------------------------------------------------------

function showCatalogue() {
  const list = document.getElementById('catalogue');
  list.textContent = '';
  const mounted = Module._kx_tape_length() >= 0 && kx.tapeName;
  document.getElementById('tape-name').textContent =
      mounted ? kx.tapeName + '  ' + counterText() : pageText(kx.textIds.notape);
  if (!mounted) return;
  const lines = Module.ccall('kx_tape_catalogue', 'string', [], []).split('\n');
  for (const line of lines) {
    if (line === '') continue;
    const item = document.createElement('li');
    item.textContent = line;
    list.appendChild(item);
  }
}

function counterText() {
  const counter = String(Module._kx_tape_counter()).padStart(4, '0');
  const length = String(Math.floor((Module._kx_tape_length() + 511) / 512)).padStart(4, '0');
  return counter + '/' + length;
}

function mountTape(name, bytes) {
  kx.tapeName = name;
  FS.writeFile(TAPE_FILE, bytes);
  kx.tapeTime = fileTime(TAPE_FILE);
  Module.ccall('kx_tape_mount', 'number', ['string'], [TAPE_FILE]);
  storePut('tape', {name, bytes});
  showCatalogue();
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (/\.k7$/i.test(file.name)) {
    mountTape(file.name, bytes);
  } else {
    typeText(new TextDecoder('utf-8', {fatal: false}).decode(bytes));
  }
}

function download(name, bytes, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// --- save states ---------------------------------------------------------------------

function stateBytes() {
  const size = Module._kx_state_save();
  return new Uint8Array(HEAPU8.buffer, Module._kx_state_bytes(), size).slice();
}

async function saveState() {
  Module._kx_tape_save();
  await storePut('state1', stateBytes());
  say(pageText(kx.textIds.statesaved).replace('%d', '1'));
}

async function loadState() {
  const bytes = await storeGet('state1');
  if (!bytes) {
    say(pageText(kx.textIds.stateempty).replace('%d', '1'));
    return;
  }
  HEAPU8.set(bytes, Module._kx_state_buffer(bytes.length));
  Module._kx_state_load();
}

// --- start-up ------------------------------------------------------------------------

function start() {
  kx.language = Number(localStorage.getItem('kestrelix-language') ?? 0);
  kx.basic = Number(localStorage.getItem('kestrelix-basic') ?? 1);
  kx.speed = Number(localStorage.getItem('kestrelix-speed') ?? 1000);
  document.getElementById('basic').value = String(kx.basic);
  document.getElementById('speed').value = String(kx.speed);
  kx.textIds = {};
  const names = Module.ccall('kx_page_text_names', 'string', [], []).split(',');
  names.forEach((name, index) => { kx.textIds[name] = index; });
  FS.mkdirTree(FOLDER);
  Module.ccall('kx_start', null, ['number', 'number', 'number'], [kx.basic, kx.language, kx.speed]);
  kx.canvas = document.getElementById('screen');
  kx.context = kx.canvas.getContext('2d');
  kx.frameWidth = Module._kx_frame_width();
  kx.frameHeight = Module._kx_frame_height();
  kx.framePixels = Module._kx_frame_pixels();
  kx.image = kx.context.createImageData(kx.frameWidth, kx.frameHeight * 2);
  kx.db = openDatabase();
  storeGet('tape').then(saved => { if (saved) mountTape(saved.name, saved.bytes); })
      .catch(() => {});
  wirePage();
  fitScreen();
  showTexts();
  kx.canvas.focus();
  kx.ready = true;
  requestAnimationFrame(frame);
}

function wirePage() {
  const byId = id => document.getElementById(id);
  // After a button of the page, the keyboard goes back to the machine.
  document.addEventListener('click', event => {
    if (event.target.closest('button')) kx.canvas.focus();
  });
  kx.canvas.addEventListener('keydown', keyDown);
  kx.canvas.addEventListener('keyup', keyUp);
  window.addEventListener('resize', fitScreen);
  document.addEventListener('paste', event => {
    typeText(event.clipboardData.getData('text/plain'));
    event.preventDefault();
  });
  document.addEventListener('dragover', event => event.preventDefault());
  document.addEventListener('drop', event => {
    event.preventDefault();
    for (const file of event.dataTransfer.files) openFile(file);
  });
  byId('basic').addEventListener('change', event => {
    kx.basic = Number(event.target.value);
    localStorage.setItem('kestrelix-basic', String(kx.basic));
    Module.ccall('kx_start', null, ['number', 'number', 'number'], [kx.basic, kx.language, kx.speed]);
    if (kx.tapeName) Module.ccall('kx_tape_mount', 'number', ['string'], [TAPE_FILE]);
    kx.canvas.focus();
  });
  byId('speed').addEventListener('change', event => {
    Module._kx_set_speed(Number(event.target.value) || 1000);
    kx.speed = Math.min(9999, Math.max(100, Number(event.target.value) || 1000));
    event.target.value = String(kx.speed);
    localStorage.setItem('kestrelix-speed', String(kx.speed));
  });
  byId('warp').addEventListener('change', event => Module._kx_set_warp(event.target.checked ? 1 : 0));
  byId('pause').addEventListener('click', () => {
    kx.paused = !kx.paused;
    Module._kx_set_paused(kx.paused ? 1 : 0);
    byId('pause').classList.toggle('on', kx.paused);
    kx.canvas.focus();
  });
  byId('panic').addEventListener('click', () => { Module._kx_panic(); kx.canvas.focus(); });
  byId('reset').addEventListener('click', () => {
    if (confirm(pageText(kx.textIds.confirmreset))) Module._kx_hard_reset();
    kx.canvas.focus();
  });
  byId('screenshot').addEventListener('click', () => {
    kx.canvas.toBlob(blob => download('kestrelix.png', blob, 'image/png'));
  });
  byId('copy').addEventListener('click', copyScreen);
  byId('language').addEventListener('click', () => {
    kx.language = 1 - kx.language;
    localStorage.setItem('kestrelix-language', String(kx.language));
    Module._kx_set_language(kx.language);
    showTexts();
  });
  byId('open-file').addEventListener('change', event => {
    for (const file of event.target.files) openFile(file);
    event.target.value = '';
    kx.canvas.focus();
  });
  byId('new-tape').addEventListener('click', () => mountTape('kestrelix.k7', new Uint8Array(0)));
  byId('download-tape').addEventListener('click', () => {
    if (!kx.tapeName) return;
    Module._kx_tape_save();
    download(kx.tapeName, FS.readFile(TAPE_FILE), 'application/octet-stream');
  });
  byId('catalogue').addEventListener('dblclick', event => {
    const item = event.target.closest('li');
    if (!item) return;
    const index = Array.from(byId('catalogue').children).indexOf(item);
    Module._kx_tape_wind_to_record(index);
    showCatalogue();
  });
  byId('save-state').addEventListener('click', saveState);
  byId('load-state').addEventListener('click', loadState);
  byId('download-state').addEventListener('click', () =>
      download('kestrelix.kxs', stateBytes(), 'application/octet-stream'));
  byId('save-printer').addEventListener('click', () => {
    download('kestrelix-printer.txt', byId('printer').textContent, 'text/plain');
  });
  byId('clear-printer').addEventListener('click', () => {
    Module._kx_printer_clear();
    kx.printerTime = undefined;
  });
}

Module.onRuntimeInitialized = start;
window.kestrelix = kx;
