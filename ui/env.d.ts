/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_HOURLOOM_BACKEND_ORIGIN?: string;
  readonly VITE_HOURLOOM_GOOGLE_CLIENT_ID?: string;
  readonly VITE_HOURLOOM_GOOGLE_AUTH_URL?: string;
  readonly VITE_HOURLOOM_APPLE_SERVICE_ID?: string;
  readonly VITE_HOURLOOM_APPLE_AUTH_URL?: string;
  readonly VITE_HOURLOOM_PUBLIC_WEB_ORIGIN?: string;
  readonly VITE_HOURLOOM_TURNSTILE_SITE_KEY?: string;
  readonly VITE_HOURLOOM_CLARITY_ID?: string;
  readonly VITE_HOURLOOM_FLAG_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
