import type { KnipConfig } from "knip";

// Entries beside those the Vite and Vitest plugins find (the config files, the tests and their
// setup): the program, the development pages, Vitest's hand-written mocks and the Node tools.
// The lazy routes are dynamic imports of the program and are followed from it.
const config: KnipConfig = {
  entry: [
    "app/main.tsx!",
    "catalogue/harness/pickers.tsx",
    "core/tour/harness/tour.tsx",
    "core/__mocks__/*.ts",
    "scripts/*.mjs",
  ],
  project: ["**/*.{ts,tsx,mjs,js,css}"],
  // Read as files by vite.config.ts, never imported.
  ignoreDependencies: ["flag-icons"],
  compilers: {
    // A style sheet's imports ("@import "tailwindcss";") count as imports of their packages.
    css: (text: string) => [...text.matchAll(/(?<=@)import[^;]+/g)].join("\n"),
  },
};

export default config;
