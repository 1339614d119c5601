import { mkdir, readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import { ROUTE_PAGES, START_PAGE } from "./app/pages.ts";
import { COUNTRY_FLAG_CODES } from "./catalogue/emoji/countryFlags.ts";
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

const FLAG_SOURCE = join(import.meta.dirname, "node_modules/flag-icons/flags/4x3");

/**
 * Ships the flag picture of every country the emoji picker offers at "/flags/<code>.svg", so
 * flags draw offline; the dev server answers the same paths from the package.
 */
function flagPictures(): Plugin {
  const file = (code: string) => join(FLAG_SOURCE, `${code}.svg`);
  return {
    name: "hourloom-flag-pictures",
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const match = /^\/flags\/([a-z]{2})\.svg$/.exec(request.url ?? "");
        const code = match?.[1];
        if (code === undefined || !(COUNTRY_FLAG_CODES as readonly string[]).includes(code)) {
          next();
          return;
        }
        readFile(file(code)).then(
          (svg) => {
            response.setHeader("Content-Type", "image/svg+xml");
            response.end(svg);
          },
          (error: unknown) => {
            next(error);
          },
        );
      });
    },
    async generateBundle() {
      for (const code of COUNTRY_FLAG_CODES) {
        this.emitFile({
          type: "asset",
          fileName: `flags/${code}.svg`,
          source: await readFile(file(code)),
        });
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
  plugins: [react(), tailwindcss(), prePaintThemeScript(), routePages(), flagPictures()],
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
