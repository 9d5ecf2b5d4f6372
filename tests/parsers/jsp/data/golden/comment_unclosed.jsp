<%-- open to the end
<% x(); %>
