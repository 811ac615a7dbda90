// The web page in a real browser: Debian's chromium, headless, driven through
// puppeteer-core with real key events. Usage: node page_test.mjs URL CHROMIUM
// Prints one line per case and the figures; exits 1 when a case failed.
import puppeteer from 'puppeteer-core';

const [url, chromium] = process.argv.slice(2);
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync'];
// Chromium will not start as root without it; users' browsers keep their sandbox.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args});

let failures = 0;
const figures = [];

async function check(name, body) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const screenText = page => page.evaluate(() => Module.ccall('kx_screen_text', 'string', [], []));

async function waitForScreen(page, pattern, timeout = 15000) {
  try {
    await page.waitForFunction(
        source => new RegExp(source, 'm').test(Module.ccall('kx_screen_text', 'string', [], [])),
        {timeout, polling: 50}, pattern.source);
  } catch (error) {
    throw new Error(`no ${pattern} on the screen:\n${await screenText(page)}`);
  }
}

async function openPage(context) {
  const page = await context.newPage();
  page.on('pageerror', error => console.log(`page error: ${error.message}`));
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.kestrelix && window.kestrelix.ready, {timeout: 15000});
  return {page, started};
}

async function typeLine(page, line, delay = 30) {
  await page.focus('#screen');
  await page.keyboard.type(line, {delay});
  await page.keyboard.press('Enter');
}

// A file dropped on the page, as a desktop's file manager drops it.
async function dropFile(page, name, bytes) {
  await page.evaluate((name, bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  }, name, Array.from(bytes));
}

let k7 = null;
// The FOR loop of the figures, the same as the native runner's in scripts/test-web.
const LOOP_TURNS = 3000;
const WARP_TURNS = 300000;

await check('boots to PRET, a typed program runs, CSAVE records on a new tape that a reload keeps', async () => {
  const context = await browser.createBrowserContext();
  const {page, started} = await openPage(context);
  await waitForScreen(page, /^PRET$/);
  figures.push(`start to the prompt: ${Date.now() - started} ms`);
  await typeLine(page, 'NEW');
  await typeLine(page, '10 FOR I=1 TO 5:S=S+I*I:NEXT');
  await typeLine(page, '20 PRINT "SOMME";S');
  await typeLine(page, 'RUN');
  await waitForScreen(page, /^SOMME 55$/);
  await page.click('#new-tape');
  await typeLine(page, 'CSAVE "CARRE"');
  await page.waitForFunction(() => document.querySelector('#catalogue').textContent.includes('CARRE'),
                             {timeout: 15000});
  await page.waitForFunction(async () => {
    const saved = await new Promise(resolve => {
      const request = indexedDB.open('kestrelix');
      request.onsuccess = () => {
        const get = request.result.transaction('files').objectStore('files').get('tape');
        get.onsuccess = () => resolve(get.result);
      };
    });
    return saved && saved.bytes.length > 0;
  }, {timeout: 5000});
  k7 = await page.evaluate(() => Array.from(FS.readFile('/kestrelix/tape.k7')));
  await page.reload();
  await page.waitForFunction(() => window.kestrelix && window.kestrelix.ready, {timeout: 15000});
  await page.waitForFunction(() => document.querySelector('#catalogue').textContent.includes('CARRE'),
                             {timeout: 5000});
  await typeLine(page, 'CLOAD "CARRE"');
  await waitForScreen(page, /^PRET$/);
  await typeLine(page, 'RUN');
  await waitForScreen(page, /SOMME 55[\s\S]*SOMME 55|^SOMME 55$/);
  await context.close();
});

await check('a dropped .k7 is listed and loads with CLOAD', async () => {
  expect(k7 && k7.length > 0, 'no tape from the case before');
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context);
  await waitForScreen(page, /^PRET$/);
  await dropFile(page, 'carre.k7', k7);
  await page.waitForFunction(() => document.querySelector('#catalogue').textContent.includes('CARRE'),
                             {timeout: 5000});
  await typeLine(page, 'CLOAD');
  await waitForScreen(page, /^PRET\n.*CLOAD\n[\s\S]*PRET$/);
  await typeLine(page, 'LIST');
  await waitForScreen(page, /^20 PRINT "SOMME";S$/);
  await context.close();
});

await check('a paste of 300 lines goes in whole', async () => {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write',
                                                          'clipboard-sanitized-write']);
  const {page} = await openPage(context);
  await waitForScreen(page, /^PRET$/);
  const lines = ['NEW'];
  for (let n = 1; n <= 299; ++n) lines.push(`${n} S=S+${n}`);
  lines.push('300 PRINT "TOTAL";S', 'RUN');
  // Through the clipboard and Ctrl+Shift+V, as a user pastes.
  await page.evaluate(text => navigator.clipboard.writeText(text), lines.join('\r\n') + '\r\n');
  const started = Date.now();
  await page.focus('#screen');
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press('KeyV');
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
  await waitForScreen(page, /^TOTAL 44850$/, 60000);
  figures.push(`a 300-line paste with warp while typing: ${Date.now() - started} ms`);
  await context.close();
});

await check('BASIC 8K boots to the monitor, B gives READY', async () => {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context);
  await page.select('#basic', '0');
  await page.waitForFunction(() => !/PRET/.test(Module.ccall('kx_screen_text', 'string', [], [])),
                             {timeout: 5000});
  await new Promise(resolve => setTimeout(resolve, 500));
  await page.focus('#screen');
  await typeLine(page, 'B');
  await waitForScreen(page, /^READY$/);
  await typeLine(page, 'PRINT 6*7');
  await waitForScreen(page, /^ 42$/);
  await context.close();
});

await check('figures: a core at 1000 kHz, emulated MHz in warp', async () => {
  const context = await browser.createBrowserContext();
  const {page} = await openPage(context);
  await waitForScreen(page, /^PRET$/);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  // The share of a core the page's main thread keeps busy over a few seconds.
  const busyShare = async seconds => {
    const metric = async () => {
      const {metrics} = await session.send('Performance.getMetrics');
      return metrics.find(m => m.name === 'TaskDuration').value;
    };
    const before = await metric();
    const started = Date.now();
    await new Promise(resolve => setTimeout(resolve, seconds * 1000));
    return (await metric() - before) / ((Date.now() - started) / 1000);
  };
  figures.push(`share of a core at 1000 kHz, at the prompt: ${(100 * await busyShare(3)).toFixed(1)}%`);
  await typeLine(page, `10 FOR I=1 TO ${LOOP_TURNS}:A=A+1:NEXT:PRINT "FIN"`);
  await typeLine(page, 'RUN');
  figures.push(`share of a core at 1000 kHz, running a FOR loop: ${(100 * await busyShare(3)).toFixed(1)}%`);
  await waitForScreen(page, /^FIN$/, 120000);
  await typeLine(page, 'NEW');
  await typeLine(page, `10 FOR I=1 TO ${WARP_TURNS}:A=A+1:NEXT:PRINT "FIN"`);
  await page.click('#warp');
  await page.focus('#screen');
  const before = await page.evaluate(() => Module._kx_cycles_run());
  const started = Date.now();
  await typeLine(page, 'RUN');
  await waitForScreen(page, /^FIN$/, 120000);
  const warp = (await page.evaluate(() => Module._kx_cycles_run()) - before) / ((Date.now() - started) * 1000);
  figures.push(`emulated MHz in warp, the same FOR loop in BASIC 14K: ${warp.toFixed(0)}`);
  await context.close();
});

await browser.close();
for (const figure of figures) console.log(`figure: ${figure}`);
process.exit(failures === 0 ? 0 : 1);
