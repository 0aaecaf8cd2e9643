// Side-by-side timing: contenders measured in turn (A, B, C, A, B, C, ...) so that whatever the
// machine does meanwhile weighs on all alike.
export interface Figures {
  median: number;
  mean: number;
}

export function figures(samples: number[]): Figures {
  const sorted = [...samples].sort((a, b) => a - b);
  return {
    median: sorted[Math.floor(sorted.length / 2)],
    mean: samples.reduce((sum, v) => sum + v, 0) / samples.length,
  };
}

export type Sampler = () => number | Promise<number>;

/** `reps` samples of each contender, taken in turn after two warm-up runs of each. */
export async function interleave(reps: number, contenders: Sampler[]): Promise<Figures[]> {
  for (const sample of contenders) {
    await sample();
    await sample();
  }
  const samples: number[][] = contenders.map(() => []);
  for (let i = 0; i < reps; i += 1) {
    for (const [index, sample] of contenders.entries()) samples[index].push(await sample());
  }
  return samples.map(figures);
}

export interface ResultRow {
  name: string;
  /** One figure per column, the last being the sqlite3 tool's. */
  figures: Figures[];
}

/** A table of medians and means, with each column's ratio to the last (the sqlite3 tool). */
export function reportTable(title: string, columns: string[], rows: ResultRow[]): string {
  const pad = (text: string, width: number) => text.padStart(width);
  const header =
    'query'.padEnd(46) +
    columns.map((c) => pad(`${c} median`, 18) + pad(`${c} mean`, 14)).join('') +
    columns
      .slice(0, -1)
      .map((c) => pad(`${c}/${columns[columns.length - 1]}`, 16))
      .join('');
  const line = (r: ResultRow) => {
    const tool = r.figures[r.figures.length - 1].median;
    return (
      r.name.padEnd(46) +
      r.figures.map((f) => pad(f.median.toFixed(2), 18) + pad(f.mean.toFixed(2), 14)).join('') +
      r.figures
        .slice(0, -1)
        .map((f) => pad((f.median / tool).toFixed(2), 16))
        .join('')
    );
  };
  return [title, header, ...rows.map(line)].join('\n');
}
