// Firefox ESR driven through WebDriver BiDi, which it speaks itself, for the browser cases'
// Python side (headless_firefox.py): one request a line on standard input, {"op": ..., ...}, one
// answer a line on standard output, {"value": ...} or {"error": "..."}. puppeteer-core starts
// the browser and holds the connection; every command is BiDi's own, so that nothing the harness
// does counts as a person's act but the keys it presses.

'use strict';

const readline = require('readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let connection = null;
let tab = null;  // The browsing context that commands go to, as WebDriver's current window.

function send(method, params) {
  return connection.send(method, params).then(answer => answer.result);
}

async function tabs() {
  const tree = await send('browsingContext.getTree', {maxDepth: 0});
  return tree.contexts;
}

// Firefox shows its error page in a tab whose host cannot be reached; the address asked for is in
// the error page's own.
function asked_for(url) {
  const error = /^about:neterror\?/.test(url) && new URLSearchParams(url.slice(url.indexOf('?') + 1)).get('u');
  return error || url;
}

// What a phone's touch screen tells a page: a coarse pointer that cannot hover, and five fingers.
const TOUCH_SCREEN = {
  'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1, 'dom.maxtouchpoints.testing.value': 5,
};

async function start({profile, window, ratio, executable, touch_screen}) {
  browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: executable, headless: true,
    userDataDir: profile, args: ['--width=' + window[0], '--height=' + window[1]],
    extraPrefsFirefox: {
      ...(touch_screen ? TOUCH_SCREEN : {}),
      'layout.css.devPixelsPerPx': String(ratio),
      // puppeteer turns the popup blocker off: then no tab could be blocked.
      'dom.disable_open_during_load': true,
      // Nothing but the page's own server is reached: every other host goes to a proxy that is not there.
      'network.proxy.type': 1,
      'network.proxy.http': '127.0.0.1', 'network.proxy.http_port': 1,
      'network.proxy.ssl': '127.0.0.1', 'network.proxy.ssl_port': 1,
      'network.proxy.no_proxies_on': '127.0.0.1',
    },
  });
  connection = browser.connection;
  tab = (await tabs())[0].context;
}

// A function's body run with its arguments, as WebDriver's Execute Script runs it: the value goes
// back as JSON, and the call is no person's act, so that it gives the page no user activation.
async function script({body, args}) {
  const expression = '(async function () { return JSON.stringify(await (function () {' + body + '\n})' +
      '.apply(null, ' + JSON.stringify(args) + ') ?? null); })()';
  const answer = await send('script.evaluate', {
    expression, target: {context: tab}, awaitPromise: true, userActivation: false, resultOwnership: 'none'});
  if (answer.type === 'exception') throw new Error(answer.exceptionDetails.text);
  return JSON.parse(answer.result.value);
}

const operations = {
  start,
  script,
  async get({url}) {
    await send('browsingContext.navigate', {context: tab, url, wait: 'complete'});
  },
  async screenshot() {
    return (await send('browsingContext.captureScreenshot', {context: tab})).data;
  },
  // WebDriver's key values, as selenium's Keys holds them, for key downs and ups.
  async key({kind, key}) {
    await send('input.performActions', {
      context: tab, actions: [{type: 'key', id: 'keyboard', actions: [{type: kind, value: key}]}]});
  },
  // A finger's steps, WebDriver's pointer actions (pointerMove, pointerDown, pointerUp) of a touch:
  // each finger is a pointer of its own, kept down from one call to the next until it is lifted.
  async touch({finger, steps}) {
    await send('input.performActions', {
      context: tab, actions: [{type: 'pointer', id: 'finger ' + finger, parameters: {pointerType: 'touch'}, actions: steps}]});
  },
  // The attributes of each button that the accessibility tree gives that name.
  async buttons_named({name}) {
    const found = await send('browsingContext.locateNodes', {
      context: tab, locator: {type: 'accessibility', value: {role: 'button', name}}});
    return found.nodes.map(node => node.value.attributes);
  },
  // The page's size, as a phone's screen gives it, whatever the window's (which has a least width).
  async viewport({width, height}) {
    await send('browsingContext.setViewport', {context: tab, viewport: {width, height}});
  },
  async tabs() {
    return (await tabs()).map(context => context.context);
  },
  current() {
    return tab;
  },
  async url() {
    return asked_for((await tabs()).find(context => context.context === tab).url);
  },
  async switch({handle}) {
    tab = handle;
    await send('browsingContext.activate', {context: tab});
  },
  async resize({width, height}) {
    const windows = (await send('browser.getClientWindows', {})).clientWindows;
    await send('browser.setClientWindowState', {clientWindow: windows[0].clientWindow, state: 'normal', width, height});
  },
};

const lines = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
lines.on('line', line => {
  queue = queue.then(async () => {
    const request = JSON.parse(line);
    let answer;
    try {
      answer = {value: (await operations[request.op](request)) ?? null};
    } catch (error) {
      answer = {error: String(error && error.message || error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  });
});
lines.on('close', () => queue.then(() => browser && browser.close()).then(() => process.exit(0)));
