// The "create several" dialogs' shell: Enter in a complete last row adds a row and moves the
// focus there, the submit names how many rows it creates and creates them one after the other;
// after a refused row, the next submit creates only the rows not yet created.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../../web/frame/i18n';
import { CreateRowsDialog } from '../../../web/members/CreateRowsDialog';
import { LocalWriteError } from '../../../web/sync/records-sync';

initTranslations();

interface Row {
  id: string;
  name: string;
}

let nextId = 1;

function renderDialog(createOne: (row: Row) => Promise<void>) {
  const onCreated = vi.fn();
  render(
    <CreateRowsDialog<Row>
      texts={{
        title: 'יצירה',
        submit: 'צור',
        hint: 'רמז',
        addAnother: 'עוד אחד',
        nothingToCreate: 'אין מה ליצור',
        failureLine: 'Error creating rows:',
      }}
      emptyRow={() => ({ id: String(nextId++), name: '' })}
      complete={(row) => row.name.trim() !== ''}
      createOne={createOne}
      firstField="name"
      onClose={() => {}}
      onCreated={onCreated}
      renderFields={(row, update, onEnter) => (
        <input data-field="name" value={row.name} onChange={(e) => update('name', e.target.value)} onKeyDown={onEnter} />
      )}
    />,
  );
  const inputs = () => [...document.querySelectorAll<HTMLInputElement>('input[data-field="name"]')];
  return { onCreated, inputs };
}

describe('create several rows', () => {
  it('Enter adds a row only after a complete last row, and the new row takes the focus', async () => {
    const created: string[] = [];
    const { onCreated, inputs } = renderDialog(async (row) => {
      created.push(row.name);
    });
    expect(document.activeElement).toBe(inputs()[0]);
    fireEvent.keyDown(inputs()[0], { key: 'Enter' });
    expect(inputs()).toHaveLength(1);

    fireEvent.change(inputs()[0], { target: { value: 'ראשון' } });
    fireEvent.keyDown(inputs()[0], { key: 'Enter' });
    expect(inputs()).toHaveLength(2);
    expect(document.activeElement).toBe(inputs()[1]);
    fireEvent.change(inputs()[1], { target: { value: 'שני' } });
    fireEvent.keyDown(inputs()[1], { key: 'Enter' });
    fireEvent.click(screen.getAllByRole('button', { name: 'הסר' })[2]);
    expect(inputs()).toHaveLength(2);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'צור (2)' })));
    expect(created).toEqual(['ראשון', 'שני']);
    expect(onCreated).toHaveBeenCalledOnce();
  });

  it('names an empty form, and a failed creation neither closes nor stays busy', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { onCreated, inputs } = renderDialog(() => Promise.reject(new Error('refused')));
    fireEvent.click(screen.getByRole('button', { name: 'צור' }));
    expect(alert).toHaveBeenCalledWith('אין מה ליצור');

    fireEvent.change(inputs()[0], { target: { value: 'ראשון' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'צור' })));
    expect(error).toHaveBeenCalledWith('Error creating rows:', expect.any(Error));
    expect(onCreated).not.toHaveBeenCalled();
    expect((screen.getByRole('button', { name: 'צור' }) as HTMLButtonElement).disabled).toBe(false);
    alert.mockRestore();
    error.mockRestore();
  });

  // The service refuses the second row once; with a local write failure it has stored it.
  it.each([
    ['the service refuses it', new Error('refused'), [true, false, false], 'צור (2)', ['א', 'ב', 'ב', 'ג']],
    [
      'the service stored it but the local write failed',
      new LocalWriteError({ id: 9 }, new Error('disk full')),
      [true, true, false],
      'צור',
      ['א', 'ב', 'ג'],
    ],
  ])('a second press after a failed row (%s) creates only the rows not yet created', async (_, failure, locked, again, calls) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const attempts: string[] = [];
    let refused = false;
    const { onCreated, inputs } = renderDialog(async (row) => {
      attempts.push(row.name);
      if (row.name === 'ב' && !refused) {
        refused = true;
        throw failure;
      }
    });
    for (const [index, name] of ['א', 'ב', 'ג'].entries()) {
      fireEvent.change(inputs()[index], { target: { value: name } });
      if (index < 2) fireEvent.keyDown(inputs()[index], { key: 'Enter' });
    }
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'צור (3)' })));
    expect(onCreated).not.toHaveBeenCalled();
    expect(inputs().map((input) => input.matches(':disabled'))).toEqual(locked);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: again })));
    expect(attempts).toEqual(calls);
    expect(onCreated).toHaveBeenCalledOnce();
    error.mockRestore();
  });
});
