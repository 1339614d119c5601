import { mkdir, readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import { ROUTE_PAGES, START_PAGE } from "./app/pages.ts";
import { prePaintTheme } from "./core/frame/theme/prePaintTheme.ts";

/** Writes one copy of the start page per route next to it in the build output. */
function routePages(): Plugin {
  return {
    name: "hourloom-route-pages",
    apply: "build",
    async writeBundle(options) {
      const outDir = options.dir ?? "dist";
      const page = await readFile(join(outDir, START_PAGE));
      for (const name of ROUTE_PAGES) {
        const target = join(outDir, name);
        await mkdir(dirname(target), { recursive: true });
        await writeFile(target, page);
      }
    },
  };
}

/** Puts the stored appearance on the page before its first paint. */
function prePaintThemeScript(): Plugin {
  return {
    name: "hourloom-pre-paint-theme",
    transformIndexHtml: () => [
      {
        tag: "script",
        children: `(${prePaintTheme.toString()})();`,
        injectTo: "head-prepend",
      },
    ],
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), prePaintThemeScript(), routePages()],
  server: { port: 3002, strictPort: true },
  build: { outDir: "dist", emptyOutDir: true },
  test: {
    environment: "happy-dom",
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "dist/**"],
    setupFiles: ["./testing/setup.ts"],
    restoreMocks: true,
    clearMocks: true,
    unstubGlobals: true,
  },
});
