// The settings schema under Ajv's draft 2020-12 validator in strict mode: it compiles without
// a single message, the good examples pass, and each mistake of a table is reported once, at
// its place, by the keyword that names it.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const Ajv2020 = require('ajv/dist/2020').default;

const [schemaFile, examples] = process.argv.slice(2);
const messages = [];
const logger = {
  log: (...parts) => messages.push(parts.join(' ')),
  warn: (...parts) => messages.push(parts.join(' ')),
  error: (...parts) => messages.push(parts.join(' ')),
};
const ajv = new Ajv2020({ strict: true, allErrors: true, logger });
const validate = ajv.compile(JSON.parse(fs.readFileSync(schemaFile, 'utf8')));
assert.deepStrictEqual(messages, [], 'strict mode has something to say');

function read(name) {
  return JSON.parse(fs.readFileSync(path.join(examples, name), 'utf8'));
}

for (const name of ['conjugate-heat-transfer.json', 'fluid-structure.json', 'server-coupling.json']) {
  assert.ok(validate(read(name)), `${name}: ${JSON.stringify(validate.errors)}`);
}

// Each case changes the fluid-structure example; "error" is the one mistake reported, as
// "instancePath keyword", or null where the set-up is good. The errors of "if" and
// "propertyNames" only point at the one before them: which branch failed, which name.
const cases = [
  { name: 'a string for a number', change: (s) => { s.EndTime = 'x'; },
    error: '/Settings/EndTime type' },
  { name: 'a string for a number in a transfer',
    change: (s) => { s.CouplingInterface['Interface-1'].DataTransfer.Force.ConvergenceTarget = 'x'; },
    error: '/Settings/CouplingInterface/Interface-1/DataTransfer/Force/ConvergenceTarget type' },
  { name: 'a number for a setting string', change: (s) => { s.AnalysisType = 5; },
    error: '/Settings/AnalysisType enum' },
  { name: 'an integer beyond 32 bits', change: (s) => { s.NumberOfSteps = 3000000000; },
    error: '/Settings/NumberOfSteps maximum' },
  { name: 'a number in a list of names',
    change: (s) => { s.CouplingInterface['Interface-1'].SideOneRegions = [1]; },
    error: '/Settings/CouplingInterface/Interface-1/SideOneRegions/0 type' },
  { name: 'a link that is no absolute key', change: (s) => { s.EndTime = { $link: 'EndTime' }; },
    error: '/Settings/EndTime/$link pattern' },
  { name: 'a link with another member',
    change: (s) => { s.EndTime = { $link: '/Settings/Other', x: 1 }; },
    error: '/Settings/EndTime additionalProperties' },
  { name: 'true inside an array', change: (s) => { s.Free = [true]; },
    error: '/Settings/Free/0 type' },
  { name: 'an empty name', change: (s) => { s[''] = 1; }, error: '/Settings minLength' },
  { name: 'a name with a slash', change: (s) => { s['a/b'] = 1; }, error: '/Settings pattern' },
  { name: 'null', change: (s) => { s.Free = null; }, error: '/Settings/Free not' },
  { name: 'a transient analysis without end time', change: (s) => { delete s.EndTime; },
    error: '/Settings required' },
  { name: 'a steady analysis without end time and steps',
    change: (s) => {
      s.AnalysisType = 'Steady';
      delete s.EndTime;
      delete s.NumberOfSteps;
      delete s.EndTimeBased;
    },
    error: null },
  { name: 'a value where a transfer belongs',
    change: (s) => { s.CouplingInterface['Interface-1'].DataTransfer.Force = 5; },
    error: null },
  { name: 'a link in place of a value',
    change: (s) => { s.Other = 0.5; s.EndTime = { $link: '/Settings/Other' }; }, error: null },
];

// A value may be written as itself or as a link, the two alternatives of an "anyOf": the
// errors that count are those of the alternative of the value's own form, the link for an
// object and the value's type for anything else, as check reads it.
function valueAt(document, pointer) {
  return pointer.split('/').slice(1)
    .map((name) => name.replace(/~1/g, '/').replace(/~0/g, '~'))
    .reduce((value, name) => (value === undefined ? undefined : value[name]), document);
}

function ofTheValuesForm(errors, document) {
  const alternatives = errors.filter((e) => e.keyword === 'anyOf').map((e) => e.instancePath);
  return errors.filter((e) => {
    if (e.keyword === 'anyOf') return false;
    const place = alternatives.find((p) => e.instancePath === p || e.instancePath.startsWith(`${p}/`));
    if (place === undefined) return true;
    const value = valueAt(document, place);
    const isLink = value !== null && typeof value === 'object' && !Array.isArray(value);
    return e.schemaPath.startsWith('#/$defs/link') === isLink;
  });
}

const failures = [];
for (const { name, change, error } of cases) {
  const document = read('fluid-structure.json');
  change(document.Settings);
  validate(document);
  const reported = ofTheValuesForm(validate.errors || [], document)
    .filter((e) => e.keyword !== 'if' && e.keyword !== 'propertyNames')
    .map((e) => `${e.instancePath} ${e.keyword}`);
  const expected = error === null ? [] : [error];
  if (JSON.stringify(reported) !== JSON.stringify(expected)) {
    failures.push(`${name}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(reported)}`);
  }
}
assert.deepStrictEqual(failures, []);
console.log(`strict mode silent; ${cases.length} cases as expected`);
