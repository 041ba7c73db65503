// A language server as an editor runs it: opens a settings file, then edits one value a few
// times, each edit waited on until the server publishes the diagnostics of the edited text.
// Prints, as one JSON line, the milliseconds from opening to the first diagnostics and from
// each edit to its diagnostics, the server's own pause after an edit included.
// Usage: node edit-to-diagnostics.js FILE SCHEMA EDITS SERVER [ARGUMENT...]
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const [file, schemaFile, edits, command, ...commandArguments] = process.argv.slice(2);
const server = spawn(command, commandArguments, { stdio: ['pipe', 'pipe', 'ignore'] });
const timer = setTimeout(() => {
  console.error('no diagnostics within 600 s');
  server.kill();
  process.exit(1);
}, 600000);

let buffered = Buffer.alloc(0);
let nextId = 1;
const waiting = new Map();
let published = null;  // called with each publishDiagnostics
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
    } else if (message.method === 'textDocument/publishDiagnostics' && published) {
      published(message.params);
    }
  }
});

// The next diagnostics of "uri" for "version", or for any version where the server names none.
function diagnosticsOf(uri, version) {
  return new Promise((resolve) => {
    published = (params) => {
      if (params.uri !== uri) return;
      if (params.version !== undefined && params.version !== null && params.version < version) {
        return;
      }
      published = null;
      resolve(params.diagnostics.length);
    };
  });
}

async function main() {
  const uri = pathToFileURL(path.resolve(file)).href;
  let text = fs.readFileSync(file, 'utf8');
  await request('initialize', { processId: process.pid, rootUri: null, capabilities: {} });
  send({ method: 'initialized', params: {} });
  send({ method: 'workspace/didChangeConfiguration', params: { settings: { json: {
    schemas: [{ fileMatch: ['*.json'], url: pathToFileURL(path.resolve(schemaFile)).href }],
    validate: { enable: true } } } } });
  let start = process.hrtime.bigint();
  const opened = diagnosticsOf(uri, 1);
  send({ method: 'textDocument/didOpen',
    params: { textDocument: { uri, languageId: 'json', version: 1, text } } });
  await opened;
  const result = { open_ms: Number(process.hrtime.bigint() - start) / 1e6, edits_ms: [] };
  for (let version = 2; version < 2 + Number(edits); ++version) {
    // The analysis' end time, one of two values in turn.
    text = text.replace(/"EndTime": [0-9.]+/, `"EndTime": ${version % 2 ? '0.5' : '0.25'}`);
    start = process.hrtime.bigint();
    const edited = diagnosticsOf(uri, version);
    send({ method: 'textDocument/didChange', params: { textDocument: { uri, version },
      contentChanges: [{ text }] } });
    await edited;
    result.edits_ms.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  await request('shutdown', null);
  send({ method: 'exit' });
  clearTimeout(timer);
  console.log(JSON.stringify(result));
}

main().catch((error) => {
  console.error(error);
  server.kill();
  process.exit(1);
});
