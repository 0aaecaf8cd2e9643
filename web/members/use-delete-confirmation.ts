// The delete confirmation that covers one card at a time: which card asks, and the delete that
// answers it. A failed delete is logged and the confirmation closes either way.
import { useCallback, useState } from 'react';

export function useDeleteConfirmation(
  deleteRecord: (id: number) => Promise<unknown>,
  reload: () => Promise<unknown>,
  failureLine: string,
) {
  const [confirmDeleteId, setConfirmDeleteId] = useState<number | null>(null);
  const deleteNow = useCallback(
    (id: number) => {
      void (async () => {
        try {
          await deleteRecord(id);
          await reload();
        } catch (error) {
          console.error(failureLine, error);
        }
        setConfirmDeleteId(null);
      })();
    },
    [deleteRecord, reload, failureLine],
  );
  const cancelDelete = useCallback(() => setConfirmDeleteId(null), []);
  return { confirmDeleteId, askDelete: setConfirmDeleteId, deleteNow, cancelDelete };
}
