<% if (a) { %>text<% } %>
