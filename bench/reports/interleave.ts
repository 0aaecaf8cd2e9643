// Side-by-side timing: two contenders measured in turn (A, B, A, B, ...) so that whatever the
// machine does meanwhile weighs on both alike.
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

/** `reps` samples of each, taken alternately after two warm-up runs of `a`. */
export async function interleave(
  reps: number,
  a: () => Promise<number>,
  b: () => number,
): Promise<{ a: Figures; b: Figures }> {
  await a();
  await a();
  const aSamples: number[] = [];
  const bSamples: number[] = [];
  for (let i = 0; i < reps; i += 1) {
    aSamples.push(await a());
    bSamples.push(b());
  }
  return { a: figures(aSamples), b: figures(bSamples) };
}

export function reportTable(title: string, aName: string, rows: ResultRow[]): string {
  const pad = (text: string, width: number) => text.padStart(width);
  return [
    title,
    `${'query'.padEnd(46)}${pad(`${aName} median`, 16)}${pad(`${aName} mean`, 14)}` +
      `${pad('sqlite3 median', 16)}${pad('ratio', 8)}`,
    ...rows.map(
      (r) =>
        `${r.name.padEnd(46)}${pad(r.a.median.toFixed(2), 16)}${pad(r.a.mean.toFixed(2), 14)}` +
        `${pad(r.cli.median.toFixed(2), 16)}${pad((r.a.median / r.cli.median).toFixed(2), 8)}`,
    ),
  ].join('\n');
}

export interface ResultRow {
  name: string;
  a: Figures;
  cli: Figures;
}
