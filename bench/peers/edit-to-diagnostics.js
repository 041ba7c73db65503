// A language server as an editor runs it: opens a settings file, then edits one value a few
// times, each edit waited on until the server publishes the diagnostics of the edited text.
// Prints, as one JSON line, the milliseconds from opening to the first diagnostics and from
// each edit to its diagnostics, the server's own pause after an edit included.
// Usage: node edit-to-diagnostics.js FILE SCHEMA EDITS SERVER [ARGUMENT...]
// (vscode-jsonrpc from the npm project of this folder, found through NODE_PATH)
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const rpc = require('vscode-jsonrpc/node');

const [file, schemaFile, edits, command, ...commandArguments] = process.argv.slice(2);
const server = spawn(command, commandArguments, { stdio: ['pipe', 'pipe', 'ignore'] });
const timer = setTimeout(() => {
  console.error('no diagnostics within 600 s');
  server.kill();
  process.exit(1);
}, 600000);

const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(server.stdout),
  new rpc.StreamMessageWriter(server.stdin));
connection.onRequest(() => null);  // the server's requests to the client
let published = null;  // called with each publishDiagnostics
connection.onNotification('textDocument/publishDiagnostics', (params) => {
  if (published) published(params);
});
connection.listen();
const request = (method, params) => connection.sendRequest(method, params);
const notify = (method, params) => connection.sendNotification(method, params);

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
  notify('initialized', {});
  notify('workspace/didChangeConfiguration', { settings: { json: {
    schemas: [{ fileMatch: ['*.json'], url: pathToFileURL(path.resolve(schemaFile)).href }],
    validate: { enable: true } } } });
  let start = process.hrtime.bigint();
  const opened = diagnosticsOf(uri, 1);
  notify('textDocument/didOpen',
    { textDocument: { uri, languageId: 'json', version: 1, text } });
  await opened;
  const result = { open_ms: Number(process.hrtime.bigint() - start) / 1e6, edits_ms: [] };
  for (let version = 2; version < 2 + Number(edits); ++version) {
    // The analysis' end time, one of two values in turn.
    text = text.replace(/"EndTime": [0-9.]+/, `"EndTime": ${version % 2 ? '0.5' : '0.25'}`);
    start = process.hrtime.bigint();
    const edited = diagnosticsOf(uri, version);
    notify('textDocument/didChange', { textDocument: { uri, version },
      contentChanges: [{ text }] });
    await edited;
    result.edits_ms.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  await request('shutdown', null);
  await notify('exit');
  connection.dispose();
  clearTimeout(timer);
  console.log(JSON.stringify(result));
}

main().catch((error) => {
  console.error(error);
  server.kill();
  process.exit(1);
});
