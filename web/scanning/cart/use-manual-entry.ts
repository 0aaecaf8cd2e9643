// One side of the manual entry (member or mitzva): a code field, a name field, the field that
// last had the focus, and the lookup they give. A code lookup fills the name field and a name
// lookup the code field.
import { useCallback, useMemo, useState } from 'react';
import type { EntryMode, LookupResult } from './manual-lookup';

export type Lookup<T> = (records: readonly T[], mode: EntryMode, code: string, name: string) => LookupResult<T>;

export function useManualEntry<T>(records: readonly T[], lookup: Lookup<T>) {
  const [code, setCodeText] = useState('');
  const [name, setNameText] = useState('');
  const [mode, setModeState] = useState<EntryMode>('code');
  const found = useMemo(() => lookup(records, mode, code, name), [records, lookup, mode, code, name]);

  const fill = (nextMode: EntryMode, nextCode: string, nextName: string) => {
    const other = lookup(records, nextMode, nextCode, nextName).otherField;
    if (nextMode === 'code') setNameText(other);
    else setCodeText(other);
  };

  const setCode = (text: string) => {
    setCodeText(text);
    if (mode === 'code') fill('code', text, name);
  };
  const setName = (text: string) => {
    setNameText(text);
    if (mode === 'name') fill('name', code, text);
  };
  const setMode = (next: EntryMode) => {
    if (next === mode) return;
    setModeState(next);
    fill(next, code, name);
  };

  const reset = useCallback(() => {
    setCodeText('');
    setNameText('');
    setModeState('code');
  }, []);

  return { code, name, mode, results: found.results, preview: found.preview, setCode, setName, setMode, reset };
}

export type ManualEntry<T> = ReturnType<typeof useManualEntry<T>>;
