// Replays answer sequences through the reference scheduler (ts-fsrs) with the settings the
// program uses: FSRS-6 default weights, desired retention 0.9, no short-term steps, no fuzz.
// Writes one CSV row per review; tests/history/tst_fsrs.cpp replays the same sequences
// through the program's own scheduler and compares every row.
//
//   npm ci && node crosscheck.mjs ../../tests/history/fsrs_reference.csv
import { writeFileSync } from 'node:fs';
import { fsrs, generatorParameters, createEmptyCard, Rating, State } from 'ts-fsrs';

const scheduler = fsrs(generatorParameters({
  request_retention: 0.9,
  enable_short_term: false,
  enable_fuzz: false,
}));

const DAY = 24 * 60 * 60 * 1000;
const start = Date.parse('2026-01-05T09:00:00.000Z');

// A case is a list of [days after the start (may be fractional), rating].
const cases = {
  new_again: [[0, 1]],
  new_hard: [[0, 2]],
  new_good: [[0, 3]],
  new_easy: [[0, 4]],
  good_on_due_dates: [[0, 3], [2, 3], [13, 3], [60, 3], [250, 3]],
  again_then_goods: [[0, 1], [1, 3], [3, 3], [9, 3], [30, 3]],
  lapse_after_long_run: [[0, 3], [2, 3], [12, 3], [50, 3], [200, 1], [201, 3], [206, 3]],
  repeated_lapses: [[0, 3], [3, 1], [4, 1], [5, 1], [6, 3], [8, 1], [9, 3]],
  all_four_ratings: [[0, 3], [2, 2], [6, 4], [30, 1], [31, 3], [35, 4]],
  hard_chain: [[0, 2], [1, 2], [3, 2], [7, 2], [15, 2]],
  easy_chain: [[0, 4], [8, 4], [50, 4], [300, 4]],
  same_day_good: [[0, 3], [0.1, 3], [0.2, 3]],
  same_day_again: [[0, 3], [0.05, 1], [0.3, 1], [1, 3]],
  same_day_mixed: [[0, 1], [0.01, 2], [0.02, 3], [0.03, 4]],
  long_gap_good: [[0, 3], [400, 3]],
  long_gap_again: [[0, 3], [3, 3], [900, 1], [901, 3]],
  very_long_gap: [[0, 4], [3000, 3], [6000, 4]],
  early_review: [[0, 3], [1, 3], [2, 3], [3, 3]],
  late_review: [[0, 3], [20, 3], [200, 3]],
  midnight_edges: [[0.6, 3], [1.01, 3], [1.99, 1], [2.4, 3]],
  wrong_right_alternating: [[0, 1], [1, 3], [2, 1], [3, 3], [4, 1], [5, 3]],
  guess_then_right: [[0, 2], [4, 3], [10, 3], [11, 2]],
};

// More sequences from a fixed seed: ratings weighted like real answers, gaps from the
// same day to a few months, so rounding and clamping are met in many places.
let seed = 20260105;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
for (let n = 1; n <= 30; ++n) {
  const steps = [];
  let day = 0;
  const count = 3 + Math.floor(random() * 10);
  for (let i = 0; i < count; ++i) {
    const pick = random();
    const rating = pick < 0.2 ? 1 : pick < 0.35 ? 2 : pick < 0.9 ? 3 : 4;
    steps.push([day, rating]);
    const gapKind = random();
    const gap = gapKind < 0.15 ? random() * 0.9 : gapKind < 0.8 ? 1 + random() * 30 : 30 + random() * 200;
    day = Math.round((day + gap) * 1000) / 1000;
  }
  cases[`random_${String(n).padStart(2, '0')}`] = steps;
}

const stateName = { [State.New]: 'new', [State.Learning]: 'learning', [State.Review]: 'review', [State.Relearning]: 'relearning' };
const rows = ['case,step,time,rating,elapsed_days,retrievability,state,stability,difficulty,due,reps,lapses'];
for (const [name, steps] of Object.entries(cases)) {
  let card = createEmptyCard(new Date(start));
  steps.forEach(([day, rating], step) => {
    const now = new Date(start + Math.round(day * DAY));
    const retrievability = card.state === State.New ? 0 : scheduler.forgetting_curve(
      Math.max(0, Math.floor((Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate())
        - Date.UTC(card.last_review.getUTCFullYear(), card.last_review.getUTCMonth(), card.last_review.getUTCDate())) / DAY)),
      card.stability);
    const { card: next, log } = scheduler.next(card, now, rating);
    rows.push([name, step, now.toISOString(), rating, log.elapsed_days, retrievability, stateName[next.state],
      next.stability, next.difficulty, next.due.toISOString(), next.reps, next.lapses].join(','));
    card = next;
  });
}
const out = process.argv[2] ?? 'fsrs_reference.csv';
writeFileSync(out, rows.join('\n') + '\n');
console.log(`${rows.length - 1} reviews in ${Object.keys(cases).length} sequences -> ${out}`);
