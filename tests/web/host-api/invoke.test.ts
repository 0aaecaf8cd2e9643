import { afterEach, describe, expect, it } from 'vitest';
import { invoke, isInsideHost } from '../../../web/host-api/invoke';

describe('invoke', () => {
  afterEach(() => {
    delete (window as { __TAMRODEL_IPC__?: unknown }).__TAMRODEL_IPC__;
  });

  it('rejects with a plain text outside the host', async () => {
    expect(isInsideHost()).toBe(false);
    await expect(invoke('plugin:sql|load', { db: 'sqlite:deveror.db' })).rejects.toBe(
      'the host is not available',
    );
  });

  it('passes the command and its arguments to the host object', async () => {
    const calls: unknown[] = [];
    window.__TAMRODEL_IPC__ = {
      invoke: (cmd, args) => {
        calls.push([cmd, args]);
        return Promise.resolve('answer');
      },
    };
    expect(isInsideHost()).toBe(true);
    await expect(invoke('plugin:app|version')).resolves.toBe('answer');
    expect(calls).toEqual([['plugin:app|version', {}]]);
  });
});
