// The reports the benchmarks time: each as the data layer's calls and as the same statements
// for the sqlite3 tool and for a page that sends them through the bridge.
import type { DataModule } from '../../tests/web/support/fresh-data';
import { ALL_MEMBERS } from '../../web/data/members';
import { TICKETS_WITH_PURCHASERS, WEEK_PURCHASE_ROWS, WEEK_STATS } from '../../web/data/reports';
import { GET_WEEKS_WITH_LINKS } from '../../web/data/weeks';
import type { CliStatement } from './cli-timer';
import type { GeneratedWeek } from './congregation';

export interface Workload {
  name: string;
  statements: CliStatement[];
  viaDataLayer: (data: DataModule) => Promise<unknown>;
}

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
      statements: [stats],
      viaDataLayer: (data) => data.getWeekStats(week.week_number, week.year),
    },
    {
      name: 'getTicketsWithPurchasers (one week)',
      statements: [tickets],
      viaDataLayer: (data) => data.getTicketsWithPurchasers(week.week_number, week.year),
    },
    {
      name: 'getMembersWithPurchases (one week, grouped)',
      statements: [buyers],
      viaDataLayer: (data) => data.getMembersWithPurchases(week.week_number, week.year),
    },
    {
      name: 'dashboard week load (the three above)',
      statements: [stats, tickets, buyers],
      viaDataLayer: async (data) => {
        await data.getWeekStats(week.week_number, week.year);
        await data.getTicketsWithPurchasers(week.week_number, week.year);
        await data.getMembersWithPurchases(week.week_number, week.year);
      },
    },
    {
      name: 'getMembers (cart member list)',
      statements: [{ query: ALL_MEMBERS }],
      viaDataLayer: (data) => data.getMembers(),
    },
    {
      name: 'getWeeksWithLinks',
      statements: [{ query: GET_WEEKS_WITH_LINKS }],
      viaDataLayer: (data) => data.getWeeksWithLinks(),
    },
    {
      name: `archive year load (${yearWeeks.length} weeks of ${archiveYear})`,
      statements: [
        { query: GET_WEEKS_WITH_LINKS },
        ...yearWeeks.map((w) => ({ query: TICKETS_WITH_PURCHASERS, values: [w.week_number, w.year] })),
      ],
      viaDataLayer: async (data) => {
        const rows = await data.getWeeksWithLinks();
        for (const w of rows.filter((r) => r.year === archiveYear)) {
          await data.getTicketsWithPurchasers(w.week_number, w.year);
        }
      },
    },
  ];
}
