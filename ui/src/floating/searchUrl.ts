// encodeURIComponent leaves exactly the ASCII letters, digits and - _ . ! ~ * ' ( ).
export function searchUrl(template: string, query: string): string {
  const url = template.split("{{query}}").join(encodeURIComponent(query));
  return url.startsWith("http://") || url.startsWith("https://")
    ? url
    : `https://${url}`;
}
