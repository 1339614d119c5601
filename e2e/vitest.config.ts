import { defineConfig } from "vitest/config";

// One browser and one server at a time: the machine is small and the flows are timed.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
    // A poll waits for the page to catch up (a screen loading, a spotlight following its
    // target); on a busy machine that takes longer than the default second, and the limit only
    // guards against a hang.
    expect: { poll: { timeout: 15_000 } },
  },
});
