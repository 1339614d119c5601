// The JavaScript each screen needs before it can draw, gzipped: the entry chunk with everything
// it imports statically, plus the screen's own lazy chunk and its static imports. Builds the UI
// with a manifest into a temporary folder.
//   node bench/ui_bundle.mjs
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const ui = join(dirname(fileURLToPath(import.meta.url)), "../ui");
const out = mkdtempSync(join(tmpdir(), "hourloom-bundle-"));
try {
  execFileSync(
    join(ui, "node_modules/.bin/vite"),
    [
      "build",
      "--manifest",
      "--outDir",
      out,
      "--emptyOutDir",
      "--logLevel",
      "warn",
    ],
    { cwd: ui, stdio: "inherit" },
  );
  const manifest = JSON.parse(
    readFileSync(join(out, ".vite/manifest.json"), "utf8"),
  );
  const gzipped = new Map();
  const size = (file) => {
    if (!gzipped.has(file))
      gzipped.set(
        file,
        gzipSync(readFileSync(join(out, file)), { level: 9 }).length,
      );
    return gzipped.get(file);
  };
  // A chunk and its static imports, each file once.
  const closure = (key, seen = new Set()) => {
    const chunk = manifest[key];
    if (!chunk || seen.has(chunk.file)) return seen;
    seen.add(chunk.file);
    for (const imported of chunk.imports ?? []) closure(imported, seen);
    return seen;
  };
  const entryKey = Object.keys(manifest).find((key) => manifest[key].isEntry);
  const entry = closure(entryKey);
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  const total = (files) =>
    [...files].reduce((sum, file) => sum + size(file), 0);
  console.log(
    `entry (every route): ${kb(total(entry))} gzipped in ${entry.size} files`,
  );
  const screens = Object.keys(manifest)
    .filter((key) => manifest[key].isDynamicEntry)
    .sort();
  for (const key of screens) {
    const files = closure(key, new Set(entry));
    console.log(
      `${key.padEnd(44)} ${kb(total(files))} gzipped (entry included)`,
    );
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
