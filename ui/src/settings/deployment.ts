// Deployment values of config/app.json, compiled in by the build (vite.config.ts).
declare const __WORDLARK_SUPPORT_URL__: string;
declare const __WORDLARK_SEARCH_BASE__: string;

export const supportUrl: string = __WORDLARK_SUPPORT_URL__;

// The default web search, whose template the search-engine editor shows as its example.
export const defaultSearchTemplate = `${__WORDLARK_SEARCH_BASE__}/search?q={{query}}`;
