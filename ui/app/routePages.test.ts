// @vitest-environment node
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { afterAll, describe, expect, it } from "vitest";
import { ROUTE_PAGES, START_PAGE } from "./pages";

const UI_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "..");
let outDir = "";

afterAll(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

describe("the production build", () => {
  it("writes one copy of the start page per route, with asset paths that work from any folder", async () => {
    outDir = await mkdtemp(join(tmpdir(), "hourloom-dist-"));
    await build({
      root: UI_DIR,
      configFile: join(UI_DIR, "vite.config.ts"),
      logLevel: "silent",
      build: { outDir, emptyOutDir: true },
    });

    const start = await readFile(join(outDir, START_PAGE), "utf8");
    expect(start).toMatch(/src="\/assets\/[^"]+\.js"/);
    expect(ROUTE_PAGES).toHaveLength(17);
    for (const page of ROUTE_PAGES) {
      expect(await readFile(join(outDir, page), "utf8"), page).toBe(start);
    }
  }, 60_000);
});
