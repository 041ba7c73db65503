// The server driven by vscode-languageserver-protocol and vscode-jsonrpc, the libraries that
// VS Code's own language client is built on: completion, hover, code actions, definition and
// incremental edits on the broken example.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const protocol = require('vscode-languageserver-protocol/node');

const [executable, examples] = process.argv.slice(2);
const file = path.join(examples, 'broken.json');
const uri = pathToFileURL(file).href;
const text = fs.readFileSync(file, 'utf8');

// Line and character of the "nth" occurrence of "word", "delta" characters in.
function positionOf(word, nth = 0, delta = 1) {
  let at = text.indexOf(word);
  for (let i = 0; i < nth; ++i) at = text.indexOf(word, at + 1);
  const before = text.slice(0, at + delta).split('\n');
  return { line: before.length - 1, character: before[before.length - 1].length };
}

async function main() {
  const server = spawn(executable, ['lsp', '--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const connection = protocol.createProtocolConnection(
    new protocol.StreamMessageReader(server.stdout),
    new protocol.StreamMessageWriter(server.stdin));
  let waiting = null;
  connection.onNotification(protocol.PublishDiagnosticsNotification.type, (params) => {
    if (params.uri === uri && waiting) waiting(params.diagnostics);
  });
  const nextDiagnostics = () => new Promise((resolve) => { waiting = resolve; });
  connection.listen();

  const initialized = await connection.sendRequest(protocol.InitializeRequest.type, {
    processId: process.pid, rootUri: null, capabilities: {},
  });
  assert.strictEqual(initialized.capabilities.textDocumentSync.change,
    protocol.TextDocumentSyncKind.Incremental);
  await connection.sendNotification(protocol.InitializedNotification.type, {});

  let published = nextDiagnostics();
  await connection.sendNotification(protocol.DidOpenTextDocumentNotification.type, {
    textDocument: { uri, languageId: 'json', version: 1, text },
  });
  const first = await published;
  assert.ok(first.some((d) => d.code === 'unaccepted-setting-string'), JSON.stringify(first));

  const at = (position) => ({ textDocument: { uri }, position });
  const completion = await connection.sendRequest(protocol.CompletionRequest.type,
    at(positionOf('"RampingOption"')));
  const ramping = completion.items.find((item) => item.label === 'RampingOption');
  assert.ok(ramping, 'RampingOption is offered in a transfer');
  assert.match(ramping.documentation.value, /`Linear`/);
  const strings = await connection.sendRequest(protocol.CompletionRequest.type,
    at(positionOf('"Linear"')));
  assert.ok(strings.items.some((item) => item.label === 'None'));

  const hover = await connection.sendRequest(protocol.HoverRequest.type,
    at(positionOf('"RelaxationFactor"')));
  assert.match(hover.contents.value, /Under-relaxation factor/);

  const definition = await connection.sendRequest(protocol.DefinitionRequest.type,
    at(positionOf('"Fluid"', 1)));
  assert.deepStrictEqual(definition.range.start, positionOf('"Fluid": {', 0, 9));

  const quasi = positionOf('QuasiNewton', 0, 0);
  const actions = await connection.sendRequest(protocol.CodeActionRequest.type, {
    textDocument: { uri }, range: { start: quasi, end: quasi }, context: { diagnostics: [] },
  });
  assert.strictEqual(actions.length, 1, JSON.stringify(actions));
  const edit = actions[0].edit.changes[uri][0];
  assert.strictEqual(edit.newText, '"Quasi-Newton"');

  // The fix applied as an incremental edit: its diagnostic goes.
  published = nextDiagnostics();
  await connection.sendNotification(protocol.DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version: 2 },
    contentChanges: [{ range: edit.range, text: edit.newText }],
  });
  const second = await published;
  assert.strictEqual(second.length, first.length - 1, JSON.stringify(second));
  assert.ok(!second.some((d) => d.code === 'unaccepted-setting-string'));

  await assert.rejects(connection.sendRequest('cosim/noSuchMethod', {}),
    (error) => error.code === protocol.ErrorCodes.MethodNotFound);

  await connection.sendRequest(protocol.ShutdownRequest.type);
  await connection.sendNotification(protocol.ExitNotification.type);
  assert.strictEqual(await exited, 0);
  connection.dispose();
  console.log('completion, hover, definition, code action and incremental edit: as expected');
}

const timeout = setTimeout(() => { console.error('timed out'); process.exit(1); }, 60000);
main().then(() => clearTimeout(timeout), (error) => {
  console.error(error);
  process.exit(1);
});
