// True when the letters of the query occur in the label in the same order,
// not necessarily next to each other; both compared in lower case.
export function fuzzyMatch(label: string, query: string): boolean {
  const q = query.toLowerCase();
  const l = label.toLowerCase();
  let matched = 0;
  for (let i = 0; i < l.length && matched < q.length; i++) {
    if (l[i] === q[matched]) matched++;
  }
  return matched === q.length;
}
