import { describe, expect, it } from "vitest";
import { createRequestLimiter } from "./requestLimiter";

/** A request that answers when told to. */
function pending() {
  let answer: (value: string) => void = () => undefined;
  const promise = new Promise<string>((resolve) => {
    answer = resolve;
  });
  return { promise, answer };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("the request limiter", () => {
  it("runs at most four requests at a time, and the next as soon as one answers", async () => {
    const limiter = createRequestLimiter(4);
    const batch = limiter.batch();
    const requests = Array.from({ length: 10 }, pending);
    let started = 0;
    const results = requests.map((request) =>
      batch.run(() => {
        started += 1;
        return request.promise;
      }),
    );
    await settle();
    expect(started).toBe(4);
    requests[1]?.answer("one");
    await settle();
    expect(started).toBe(5);
    requests.forEach((request, i) => {
      request.answer(String(i));
    });
    await settle();
    expect(started).toBe(10);
    expect(await results[1]).toBe("one");
    expect(await results[9]).toBe("9");
  });

  it("never starts the waiting requests of a cancelled batch, and lets another batch run", async () => {
    const limiter = createRequestLimiter(1);
    const first = limiter.batch();
    const busy = pending();
    const started: string[] = [];
    void first.run(() => {
      started.push("a");
      return busy.promise;
    });
    const dropped = first.run(() => {
      started.push("b");
      return Promise.resolve("b");
    });
    first.cancel();
    expect(await dropped).toBeUndefined();

    const second = limiter.batch().run(() => {
      started.push("c");
      return Promise.resolve("c");
    });
    busy.answer("a");
    expect(await second).toBe("c");
    expect(started).toEqual(["a", "c"]);
  });
});
