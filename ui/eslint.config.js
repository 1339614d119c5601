import js from "@eslint/js";
import { createNodeResolver, importX } from "eslint-plugin-import-x";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// One folder per screen. A screen builds on core/ and catalogue/ alone, so that screens can be
// read, moved and removed one at a time; app/ mounts them. The track screen's full-screen view
// shows the history screen's view, the one screen mounted inside another.
const SCREENS = ["accounts", "tracking", "history", "organize", "insight", "onboarding", "profile"];
const MOUNTED_SCREENS = { tracking: { history: ["./HistoryView.tsx"] } };
const TEST_FILES = ["**/*.test.{ts,tsx}", "**/testing/**"];

/** What a folder must not import: the screens (bar its own), app/, and test helpers outside tests. */
function layoutZones(forTests) {
  const below = (folder) => [
    ...SCREENS.filter((screen) => screen !== folder).map((screen) => ({
      target: `./${folder}`,
      from: `./${screen}`,
      except: MOUNTED_SCREENS[folder]?.[screen] ?? [],
      message:
        folder === "core" || folder === "catalogue"
          ? "core/ and catalogue/ are below every screen: they import none."
          : "A screen imports only core/, catalogue/ and its own folder.",
    })),
    // The harness pages draw with the program's stylesheet.
    {
      target: `./${folder}`,
      from: "./app",
      except: ["./index.css"],
      message: "Only app/ mounts the screens.",
    },
    ...(forTests
      ? []
      : [{ target: `./${folder}`, from: "./testing", message: "Test helpers are for tests." }]),
  ];
  return [...SCREENS, "core", "catalogue"].flatMap(below);
}

export default tseslint.config(
  { ignores: ["dist/", "node_modules/"] },
  js.configs.recommended,
  ...tseslint.configs.strictTypeChecked,
  {
    languageOptions: {
      globals: { ...globals.browser },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
  },
  {
    files: ["**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/restrict-template-expressions": ["error", { allowNumber: true }],
      // Blue-tinted greys beside neutral ones look patchy in the dark theme: one grey family.
      "no-restricted-syntax": [
        "error",
        ...["Literal[value", "TemplateElement[value.raw"].map((node) => ({
          selector: `${node}=/\\b(gray|slate|zinc|stone)-\\d/]`,
          message: "Use the neutral greys (or the colour tokens of app/index.css).",
        })),
      ],
    },
  },
  {
    files: ["**/*.{ts,tsx}"],
    plugins: { "import-x": importX },
    settings: {
      "import-x/resolver-next": [createNodeResolver({ extensions: [".ts", ".tsx", ".js"] })],
    },
    rules: {
      // An import the resolver cannot follow would slip past the layout rule unseen.
      "import-x/no-unresolved": "error",
      "import-x/no-restricted-paths": [
        "error",
        { basePath: import.meta.dirname, zones: layoutZones(false) },
      ],
    },
  },
  {
    files: TEST_FILES,
    rules: {
      "import-x/no-restricted-paths": [
        "error",
        { basePath: import.meta.dirname, zones: layoutZones(true) },
      ],
    },
  },
  {
    // Mock assertions name methods without calling them.
    files: ["**/*.test.{ts,tsx}"],
    rules: { "@typescript-eslint/unbound-method": "off" },
  },
  {
    files: ["eslint.config.js"],
    ...tseslint.configs.disableTypeChecked,
  },
  {
    // Hand-run Node tools: plain JavaScript, outside the type-checked project.
    files: ["scripts/**/*.mjs"],
    ...tseslint.configs.disableTypeChecked,
    languageOptions: {
      ...tseslint.configs.disableTypeChecked.languageOptions,
      globals: { ...globals.node },
    },
  },
);
