// The reports the benchmarks time: each as the application's own calls and as the same
// statements for the sqlite3 tool and for a page that sends them through the bridge. A report is
// a list of steps; the statements of one step are sent together and awaited together, as the
// application does (the archive reads all of a year's weeks at the same time).
import type { DataModule } from '../../tests/web/support/fresh-data';
import { ALL_MEMBERS } from '../../web/data/members';
import { TICKETS_WITH_PURCHASERS, WEEK_PURCHASE_ROWS, WEEK_STATS } from '../../web/data/reports';
import { GET_WEEKS_WITH_LINKS } from '../../web/data/weeks';
import type { CliStatement } from './cli-timer';
import type { GeneratedWeek } from './congregation';

export interface Workload {
  name: string;
  steps: CliStatement[][];
  viaDataLayer: (data: DataModule) => Promise<unknown>;
}

/** Every statement of a workload, in the order the sqlite3 tool runs them. */
export const statementsOf = (workload: Workload): CliStatement[] => workload.steps.flat();

export function reportWorkloads(weeks: GeneratedWeek[], archiveYear: number): Workload[] {
  const week = weeks[weeks.length - 1];
  const args = [week.week_number, week.year];
  const stats: CliStatement = { query: WEEK_STATS };
  const tickets: CliStatement = { query: TICKETS_WITH_PURCHASERS, values: args };
  const buyers: CliStatement = { query: WEEK_PURCHASE_ROWS, values: args };
  const yearWeeks = weeks.filter((w) => w.year === archiveYear);
  return [
    {
      name: 'getWeekStats',
      steps: [[stats]],
      viaDataLayer: (data) => data.getWeekStats(week.week_number, week.year),
    },
    {
      name: 'getTicketsWithPurchasers (one week)',
      steps: [[tickets]],
      viaDataLayer: (data) => data.getTicketsWithPurchasers(week.week_number, week.year),
    },
    {
      name: 'getMembersWithPurchases (one week, grouped)',
      steps: [[buyers]],
      viaDataLayer: (data) => data.getMembersWithPurchases(week.week_number, week.year),
    },
    {
      // The dashboard awaits each of the three before it sends the next.
      name: 'dashboard week load (the three above)',
      steps: [[stats], [tickets], [buyers]],
      viaDataLayer: async (data) => {
        await data.getWeekStats(week.week_number, week.year);
        await data.getTicketsWithPurchasers(week.week_number, week.year);
        await data.getMembersWithPurchases(week.week_number, week.year);
      },
    },
    {
      name: 'getMembers (cart member list)',
      steps: [[{ query: ALL_MEMBERS }]],
      viaDataLayer: (data) => data.getMembers(),
    },
    {
      name: 'getWeeksWithLinks',
      steps: [[{ query: GET_WEEKS_WITH_LINKS }]],
      viaDataLayer: (data) => data.getWeeksWithLinks(),
    },
    {
      // The archive's own load: the week list, then every week of the year at the same time.
      name: `archive year load (${yearWeeks.length} weeks of ${archiveYear})`,
      steps: [
        [{ query: GET_WEEKS_WITH_LINKS }],
        yearWeeks.map((w) => ({ query: TICKETS_WITH_PURCHASERS, values: [w.week_number, w.year] })),
      ],
      viaDataLayer: async (data) => {
        const all = await data.getWeeksWithLinks();
        const shown = all.filter((w) => w.year === archiveYear);
        await Promise.all(shown.map((w) => data.getTicketsWithPurchasers(w.week_number, w.year)));
      },
    },
  ];
}
