import { defineConfig } from "vitest/config";

// One browser and one server at a time: the machine is small and the flows are timed.
export default defineConfig({
  test: {
    include: ["tests/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
  },
});
