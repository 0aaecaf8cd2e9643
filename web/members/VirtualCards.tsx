// The cards of a records screen, of which only those in view (and a few around them) are in the
// document: a congregation of thousands opens, and scrolls to any place, as fast as a few dozen.
// Cards are laid out in rows; the grid's rows hold as many cards as columns of at least
// `minCardWidth` fit, the list's rows one.
import { useVirtualizer } from '@tanstack/react-virtual';
import { Fragment, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import type { ViewMode } from './RecordsToolbar';

const MIN_CARD_WIDTH = 320;
const GRID_GAP = 20;
const LIST_GAP = 12;
/** A first guess of a row's height, until the first row drawn is measured. */
const FIRST_ROW_GUESS = 260;

export interface VirtualCardsProps<R> {
  rows: readonly R[];
  rowKey: (row: R) => number;
  viewMode: ViewMode;
  className: string;
  /** The element that scrolls the screen; the cards may start below other content in it. */
  scrollElement: HTMLElement | null;
  renderCard: (row: R) => ReactNode;
}

export function VirtualCards<R>({ rows, rowKey, viewMode, className, scrollElement, renderCard }: VirtualCardsProps<R>) {
  const list = useRef<HTMLDivElement>(null);
  const { columns, offset } = useListPlacement(list, scrollElement, viewMode);
  const gap = viewMode === 'grid' ? GRID_GAP : LIST_GAP;
  const lineCount = Math.ceil(rows.length / columns);
  // Rows not yet drawn are taken as high as the first one drawn: with a close guess, a jump far
  // down the list lands where the scroll bar says, without rows shifting once measured.
  const rowGuess = useRef(FIRST_ROW_GUESS);

  // eslint-disable-next-line react-hooks/incompatible-library -- its answers change with scrolling; nothing here memoizes them
  const virtualizer = useVirtualizer({
    count: lineCount,
    getScrollElement: () => scrollElement,
    estimateSize: () => rowGuess.current,
    getItemKey: (line) => `${columns}:${rowKey(rows[line * columns])}`,
    scrollMargin: offset,
    gap,
    overscan: 1,
  });

  // The scroll position is the user's alone: a row measured higher or lower than guessed does not
  // move it, so a drag of the scroll bar lands and stays where it was let go.
  useLayoutEffect(() => {
    virtualizer.shouldAdjustScrollPositionOnItemSizeChange = () => false;
  }, [virtualizer]);

  const lines = virtualizer.getVirtualItems();
  const drawn = lines.length > 0;
  useLayoutEffect(() => {
    if (!drawn) return;
    const first = list.current?.querySelector<HTMLElement>('.records-row');
    const height = first?.offsetHeight ?? 0;
    if (height > 0 && Math.abs(height - rowGuess.current) > 4) {
      rowGuess.current = height;
      virtualizer.measure();
    }
  }, [virtualizer, columns, viewMode, drawn]);

  return (
    <div ref={list} className={className} style={{ height: virtualizer.getTotalSize() }}>
      {lines.map((line) => (
        <div
          key={line.key}
          ref={virtualizer.measureElement}
          data-index={line.index}
          className="records-row"
          style={{
            transform: `translateY(${line.start - offset}px)`,
            gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
            gap,
          }}
        >
          {rows.slice(line.index * columns, (line.index + 1) * columns).map((row) => (
            <Fragment key={rowKey(row)}>{renderCard(row)}</Fragment>
          ))}
        </div>
      ))}
    </div>
  );
}

/** How many cards a row holds, and where the list starts inside the scrolling element. */
function useListPlacement(list: RefObject<HTMLDivElement | null>, box: HTMLElement | null, viewMode: ViewMode) {
  const [placement, setPlacement] = useState({ width: 0, offset: 0 });

  useLayoutEffect(() => {
    const element = list.current;
    if (!box || !element) return undefined;
    const measure = () => {
      const offset = element.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
      const width = element.clientWidth;
      setPlacement((now) => (now.width === width && now.offset === offset ? now : { width, offset }));
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    // The header and toolbar above the list wrap, and the window is resized.
    const observer = new ResizeObserver(measure);
    observer.observe(box);
    observer.observe(element);
    return () => observer.disconnect();
  }, [list, box]);

  const columns =
    viewMode === 'grid' ? Math.max(1, Math.floor((placement.width + GRID_GAP) / (MIN_CARD_WIDTH + GRID_GAP))) : 1;
  return { columns, offset: placement.offset };
}
