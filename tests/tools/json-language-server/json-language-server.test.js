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
const rpc = require('vscode-jsonrpc/node');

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

const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(server.stdout),
  new rpc.StreamMessageWriter(server.stdin));
connection.onRequest(() => null);  // the server's requests to the client
connection.listen();
const request = (method, params) => connection.sendRequest(method, params);
const notify = (method, params) => connection.sendNotification(method, params);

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
  notify('initialized', {});
  notify('workspace/didChangeConfiguration', { settings: { json: {
    schemas: [{ fileMatch: ['*.json'], url: pathToFileURL(path.resolve(schemaFile)).href }],
    validate: { enable: true } } } });
  notify('textDocument/didOpen',
    { textDocument: { uri, languageId: 'json', version: 1, text } });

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
  await notify('exit');
  connection.dispose();
  clearTimeout(timer);
  fs.rmSync(folder, { recursive: true, force: true });
  console.log(`completes all ${accepted.length} participant types; hover shows the description`);
}

main().catch((error) => {
  console.error(error);
  server.kill();
  process.exit(1);
});
