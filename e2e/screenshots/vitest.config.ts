import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The screenshot runs (scripts/shots): one browser or program at a time.
export default defineConfig({
  test: {
    root: resolve(dirname(fileURLToPath(import.meta.url)), ".."),
    include: ["screenshots/**/*.shots.{ts,mjs}"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 60_000,
  },
});
