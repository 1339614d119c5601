// Month and year lists ask for dozens of periods at once. A slow machine answering them all
// together would let the later ones run into the request time-out, so at most a few run at a
// time and the rest wait their turn.

const MAX_CONCURRENT_REQUESTS = 4;

interface RequestBatch {
  /** Runs `task` when a place is free; resolves with its result, or undefined when cancelled. */
  run<T>(task: () => Promise<T>): Promise<T | undefined>;
  /** Drops the tasks that have not started yet; those under way finish. */
  cancel(): void;
}

export interface RequestLimiter {
  batch(): RequestBatch;
}

interface Waiting {
  start: () => void;
  cancelled: () => boolean;
  drop: () => void;
}

export function createRequestLimiter(max = MAX_CONCURRENT_REQUESTS): RequestLimiter {
  let running = 0;
  const queue: Waiting[] = [];

  const next = () => {
    while (running < max) {
      const waiting = queue.shift();
      if (!waiting) return;
      if (waiting.cancelled()) waiting.drop();
      else waiting.start();
    }
  };

  return {
    batch() {
      let cancelled = false;
      const drops = new Set<() => void>();
      return {
        run<T>(task: () => Promise<T>) {
          return new Promise<T | undefined>((resolve, reject) => {
            const drop = () => {
              resolve(undefined);
            };
            drops.add(drop);
            queue.push({
              cancelled: () => cancelled,
              drop,
              start: () => {
                drops.delete(drop);
                running += 1;
                task()
                  .then(resolve, reject)
                  .finally(() => {
                    running -= 1;
                    next();
                  });
              },
            });
            next();
          });
        },
        cancel() {
          cancelled = true;
          for (let i = queue.length - 1; i >= 0; i--) {
            if (queue[i]?.cancelled()) queue.splice(i, 1);
          }
          for (const drop of drops) drop();
          drops.clear();
        },
      };
    },
  };
}

/** The one limiter the history's period lists share. */
export const historyRequests = createRequestLimiter();
