// The settings schema in the JSON language server of common editors
// (vscode-json-language-server): on a setting string it completes every accepted string, and
// a key's hover shows the key's description, as the project's own language server does.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');

const [schemaFile] = process.argv.slice(2);
const schema = JSON.parse(fs.readFileSync(schemaFile, 'utf8'));
// A member of a listing that is an object is an entity; any other value is passed over.
const participant =
  schema.properties.Settings.properties.CouplingParticipant.additionalProperties.then.properties;

const server = spawn(path.join(__dirname, 'node_modules', '.bin', 'vscode-json-language-server'),
  ['--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
const timer = setTimeout(() => {
  console.error('no answer from the JSON language server within 60 s');
  server.kill();
  process.exit(1);
}, 60000);

let buffered = Buffer.alloc(0);
let nextId = 1;
const waiting = new Map();
function send(message) {
  const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }), 'utf8');
  server.stdin.write(`Content-Length: ${body.length}\r\n\r\n`);
  server.stdin.write(body);
}
function request(method, params) {
  const id = nextId++;
  send({ id, method, params });
  return new Promise((resolve) => waiting.set(id, resolve));
}
server.stdout.on('data', (chunk) => {
  buffered = Buffer.concat([buffered, chunk]);
  for (;;) {
    const end = buffered.indexOf('\r\n\r\n');
    if (end < 0) return;
    const length = Number(/Content-Length: (\d+)/i.exec(buffered.subarray(0, end).toString())[1]);
    if (buffered.length < end + 4 + length) return;
    const message = JSON.parse(buffered.subarray(end + 4, end + 4 + length).toString('utf8'));
    buffered = buffered.subarray(end + 4 + length);
    if (message.method !== undefined && message.id !== undefined) {
      send({ id: message.id, result: null });  // the server's requests to the client
    } else if (message.id !== undefined && waiting.has(message.id)) {
      waiting.get(message.id)(message.result);
      waiting.delete(message.id);
    }
  }
});

// The accepted strings, wherever the key's schema names them.
function enumIn(schema) {
  if (schema === null || typeof schema !== 'object') return undefined;
  if (Array.isArray(schema.enum)) return schema.enum;
  return Object.values(schema).map(enumIn).find((found) => found !== undefined);
}

function positionOf(text, needle, shift) {
  const offset = text.indexOf(needle) + shift;
  const before = text.slice(0, offset).split('\n');
  return { line: before.length - 1, character: before[before.length - 1].length };
}

// The hover's text, its Markdown escapes undone.
function plain(contents) {
  if (Array.isArray(contents)) return contents.map(plain).join('\n');
  const text = typeof contents === 'string' ? contents : contents.value;
  return text.replace(/\\([\\`*_{}[\]()#+\-.!|<>])/g, '$1');
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'json-language-server-'));
  const uri = pathToFileURL(path.join(folder, 'setup.json')).href;
  const accepted = enumIn(participant.ParticipantType);
  // One participant's type is being written, the other's is complete.
  const text = '{\n  "Settings": {\n    "CouplingParticipant": {\n      "Fluid": {\n' +
    '        "ParticipantType": ""\n      },\n      "Solid": {\n' +
    `        "ParticipantType": ${JSON.stringify(accepted[0])}\n      }\n    }\n  }\n}\n`;
  await request('initialize', {
    processId: process.pid,
    rootUri: null,
    capabilities: { textDocument: { completion: { completionItem: { snippetSupport: false } },
      hover: { contentFormat: ['markdown', 'plaintext'] } } },
    initializationOptions: { provideFormatter: false },
  });
  send({ method: 'initialized', params: {} });
  send({ method: 'workspace/didChangeConfiguration', params: { settings: { json: {
    schemas: [{ fileMatch: ['*.json'], url: pathToFileURL(path.resolve(schemaFile)).href }],
    validate: { enable: true } } } } });
  send({ method: 'textDocument/didOpen',
    params: { textDocument: { uri, languageId: 'json', version: 1, text } } });

  const completion = await request('textDocument/completion',
    { textDocument: { uri }, position: positionOf(text, '"ParticipantType": ""', 20) });
  const items = Array.isArray(completion) ? completion : completion.items;
  const offered = items.map((item) => item.label.replace(/^"(.*)"$/, '$1')).sort();
  assert.ok(accepted.length > 1, 'the schema names the accepted participant types');
  assert.deepStrictEqual(offered, [...accepted].sort(), 'completion of "ParticipantType"');

  for (const occurrence of [0, 1]) {
    const position = positionOf(text, 'ParticipantType', 3);
    position.line += occurrence * 3;
    const hover = await request('textDocument/hover', { textDocument: { uri }, position });
    const shown = plain(hover.contents);
    assert.ok(shown.includes(participant.ParticipantType.description),
      `hover shows ${JSON.stringify(shown)}, not the description`);
  }

  await request('shutdown', null);
  send({ method: 'exit' });
  clearTimeout(timer);
  fs.rmSync(folder, { recursive: true, force: true });
  console.log(`completes all ${accepted.length} participant types; hover shows the description`);
}

main().catch((error) => {
  console.error(error);
  server.kill();
  process.exit(1);
});
